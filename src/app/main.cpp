#include "app/about_window.h"
#include "app/assemble.h"
#include "app/cli.h"
#include "app/error_handling.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/settings.h"
#include "app/window_size.h"
#include "art/fretboard_art.h"
#include "art/marker_art.h"
#include "art/title_art.h"
#include "fretboard/types.h"

#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Runs work after a window's first paint has been delivered, so that what can wait does not hold
// up the first picture a user sees. The start-up benchmark's lines are written the same way: what
// is timed from outside is what a user waits for.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint() { QCoreApplication::instance()->installEventFilter(this); }

    // A window is seldom painted itself (its children cover it): any paint inside it counts.
    void add(QWidget* window, std::function<void()> work) { waiting_.push_back({window, std::move(work)}); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || waiting_.empty())
            return false;
        QWidget* top = static_cast<QWidget*>(watched)->window();
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->window == top) {
                // After the paint in progress has reached the screen.
                QTimer::singleShot(0, this, std::move(it->work));
                it = waiting_.erase(it);
            } else {
                ++it;
            }
        }
        return false;
    }

private:
    struct Waiting {
        QWidget* window;
        std::function<void()> work;
    };
    std::vector<Waiting> waiting_;
};

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

// The pictures the window starts with, made on a second core while this one builds the window,
// which then finds them ready: the board pictures (the first fretboard type's, then the saved
// one's), read from the picture cache or drawn and stored there, and the keyboard strip's keys. A
// painter needs the application object (for its default font), so this starts once that exists.
std::jthread prepareStartPictures()
{
    // At the ratio of the screen the window opens on.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = fretlore::screenPictureRatio(screen ? screen->devicePixelRatio() : 1);
    return std::jthread([ratio] {
        try {
            int saved = 0;
            try {
                saved = fretlore::parseSettings(fretlore::readSettingsLines(fretlore::settingsPath())).fretboardType;
            } catch (const std::exception&) {
                // No settings: the first type is the one shown.
            }
            for (int type : {0, saved})
                fretlore::fretboardPicture(fretlore::fretboardType(type).picture, ratio);
            // The keyboard strip's keys, up and down, and the pointer's ball, which the fretboard
            // renderer takes when it is made.
            for (int pair = 0; pair < 12; ++pair)
                for (bool pressed : {false, true})
                    fretlore::keyPicture(pair, pressed, ratio);
            fretlore::markerPicture(9, ratio);
        } catch (...) {
            // Whatever failed here, the window meets again, and handles, on its own thread.
        }
    });
}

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

    // The one set of preferences of this run, handed to every part that keeps a choice in it.
    fretlore::Preferences preferences = fretlore::Preferences::ofConfigFolder();

    // The window's size is Qt's scale factor, which is fixed once the application exists.
    QString sizeWarning;
    fretlore::applyWindowSize(fretlore::windowSizeAtStart(preferences, &sizeWarning));
    if (!sizeWarning.isEmpty())
        std::fprintf(stderr, "fretlore: %s\n", qPrintable(sizeWarning));

    fretlore::FretloreApplication app(argc, argv);
    const std::jthread startPictures = prepareStartPictures();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.fretlore.Fretlore"));
    AfterFirstPaint afterFirstPaint;

    // The About window comes first: it is the splash while the rest starts.
    fretlore::AboutWindow about;
    const bool splash = fretlore::splashWantedAtStart();
    if (splash) {
        if (quitAfterFirstPaint)
            afterFirstPaint.add(&about, [] { say("splash painted\n"); });
        about.showSplash();
    }

    fretlore::MainWindow window;
    // Before the work below that waits for the same paint: what is timed is the paint itself.
    if (quitAfterFirstPaint)
        afterFirstPaint.add(&window, [] {
            say("window painted\n");
            QCoreApplication::quit();
        });
    // The pages not shown at first are built once the window is on the screen.
    fretlore::assemble(window, preferences,
                       [&](std::function<void()> work) { afterFirstPaint.add(&window, std::move(work)); });
    QObject::connect(&window, &fretlore::MainWindow::aboutRequested, &about, &fretlore::AboutWindow::showAbout);
    // The large icon takes a while to draw and to hand to the window system; the window manager
    // takes it just as well a moment after the window has appeared.
    afterFirstPaint.add(&window,
                        [] { QApplication::setWindowIcon(QIcon(QPixmap::fromImage(fretlore::art::appIcon(256)))); });

    // The splash stays on its own for a second before the window joins it.
    if (splash)
        QTimer::singleShot(1000, &window, [&window] { window.show(); });
    else
        window.show();
    return app.exec();
}
