#pragma once
// The About window, which is also the splash screen: the title artwork on a light grey frame,
// always on top, centred on the screen. A click on the picture or any key closes it. Its timer
// runs once, three seconds from the window's creation, and closes it then: after the splash, or
// the About window itself when it happens to be open at that moment.

#include <QDialog>
#include <QTimer>

class QLabel;

namespace fretlore {

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 3000;

    explicit AboutWindow(QWidget* parent = nullptr);

    // Shown without blocking and painted at once, while the rest of the program starts.
    void showSplash();
    // Shown modally, from the title bar's hot spot or the snapshot page's title.
    void showAbout();

    QLabel* picture() const { return picture_; }
    QTimer* timer() const { return timer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centre();

    QLabel* picture_;
    QTimer* timer_;
};

// Whether program entry shows the splash: the settings file's "Show splash screen" line, read before
// the main window exists; without a settings file it is shown.
bool splashWantedAtStart();

} // namespace fretlore
