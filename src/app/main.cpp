#include "app/assemble.h"
#include "app/cli.h"
#include "app/error_handling.h"
#include "app/main_window.h"

int main(int argc, char** argv)
{
    if (fretlore::cli::wanted(argc, argv))
        return fretlore::cli::run(argc, argv);

    fretlore::FretloreApplication app(argc, argv);
    fretlore::MainWindow window;
    fretlore::assemble(window);
    fretlore::FretloreApplication::errorHandler().setErrorWindow(new fretlore::ErrorWindow);
    window.show();
    return app.exec();
}
