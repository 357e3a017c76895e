#include "app/about_window.h"
#include "app/assemble.h"
#include "app/cli.h"
#include "app/error_handling.h"
#include "app/main_window.h"
#include "app/pages/snapshot_page.h"
#include "app/window_size.h"
#include "art/title_art.h"

#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// For the start-up benchmark, which starts the program afresh each time: says on stdout when the
// splash and the main window have painted for the first time, and ends the program after the
// window's first paint. The line is written once the paint has been delivered, so what is timed
// from outside is what a user waits for.
class FirstPaintProbe : public QObject {
public:
    // A window is seldom painted itself (its children cover it): any paint inside it counts.
    FirstPaintProbe() { QCoreApplication::instance()->installEventFilter(this); }

    void watchSplash(QWidget* splash) { splash_ = splash; }
    void watchWindow(QWidget* window) { window_ = window; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        QWidget* top = static_cast<QWidget*>(watched)->window();
        if (top == splash_) {
            splash_ = nullptr;
            report("splash painted\n", false);
        } else if (top == window_) {
            window_ = nullptr;
            report("window painted\n", true);
        }
        return false;
    }

private:
    // After the paint in progress has reached the screen.
    void report(const char* line, bool quit)
    {
        QTimer::singleShot(0, this, [line, quit] {
            std::fputs(line, stdout);
            std::fflush(stdout);
            if (quit)
                QCoreApplication::quit();
        });
    }

    QWidget* splash_ = nullptr;
    QWidget* window_ = nullptr;
};

// Kept out of the command line, its help and its manual page: only the benchmark passes it.
bool takeFirstPaintFlag(int& argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "--quit-after-first-paint") != 0)
        return false;
    argc = 1;
    argv[1] = nullptr;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write should fail with EFBIG and take the error path that keeps the
    // old file, rather than the signal ending the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);

    const bool quitAfterFirstPaint = takeFirstPaintFlag(argc, argv);
    if (fretlore::cli::wanted(argc, argv))
        return fretlore::cli::run(argc, argv);

    // The window's size is Qt's scale factor, which is fixed once the application exists.
    QString sizeWarning;
    fretlore::applyWindowSize(fretlore::windowSizeAtStart(&sizeWarning));
    if (!sizeWarning.isEmpty())
        std::fprintf(stderr, "fretlore: %s\n", qPrintable(sizeWarning));

    fretlore::FretloreApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(fretlore::art::appIcon(256))));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fretlore.Fretlore"));

    // The About window comes first: it is the splash while the rest starts.
    fretlore::AboutWindow about;
    std::unique_ptr<FirstPaintProbe> probe;
    if (quitAfterFirstPaint)
        probe = std::make_unique<FirstPaintProbe>();
    if (probe)
        probe->watchSplash(&about);
    const bool splash = fretlore::splashWantedAtStart();
    if (splash)
        about.showSplash();

    fretlore::MainWindow window;
    if (probe)
        probe->watchWindow(&window);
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
