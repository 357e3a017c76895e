#include "app/about_window.h"
#include "app/assemble.h"
#include "app/cli.h"
#include "app/error_handling.h"
#include "app/main_window.h"
#include "app/pages/snapshot_page.h"
#include "art/title_art.h"

#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <csignal>

int main(int argc, char** argv)
{
    // Past a file size limit a write should fail with EFBIG and take the error path that keeps the
    // old file, rather than the signal ending the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);

    if (fretlore::cli::wanted(argc, argv))
        return fretlore::cli::run(argc, argv);

    fretlore::FretloreApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(fretlore::art::appIcon(256))));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fretlore.Fretlore"));

    // The About window comes first: it is the splash while the rest starts.
    fretlore::AboutWindow about;
    const bool splash = fretlore::splashWantedAtStart();
    if (splash)
        about.showSplash();

    fretlore::MainWindow window;
    const fretlore::Parts parts = fretlore::assemble(window);
    QObject::connect(&window, &fretlore::MainWindow::aboutRequested, &about, &fretlore::AboutWindow::showAbout);
    QObject::connect(parts.snapshots, &fretlore::SnapshotPage::aboutRequested, &about,
                     &fretlore::AboutWindow::showAbout);
    fretlore::FretloreApplication::errorHandler().setErrorWindow(new fretlore::ErrorWindow);

    // The splash stays on its own for a second before the window joins it.
    if (splash)
        QTimer::singleShot(1000, &window, [&window] { window.show(); });
    else
        window.show();
    return app.exec();
}
