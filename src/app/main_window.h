#pragma once
// The main window: a borderless frame holding the title bar, keyboard strip, fretboard view, root bar,
// page bar and pages in one container, the page navigation and the keys.

#include "app/app_state.h"
#include "app/key_preview.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QStackedWidget;

namespace fretlore {

class PictureButton;

// What the frame asks of the pages and the fretboard. Each is optional: an unset hook does nothing,
// which is what a key or button does while the part behind it is not there.
struct FrameHooks {
    std::function<void()> nextDotStyle;
    std::function<void()> stopPlayer;
    std::function<void()> showHelp;
    std::function<void()> showAbout;
    std::function<void(int)> toggleStringMask; // digit 1..7
    std::function<void()> resetMaskAndRange;
    std::function<void()> clearFretboard;
    std::function<void()> copyVoicingToFinder;
    std::function<void()> toggleKeyboardOption; // default: show or hide the strip directly
    std::function<void()> reselectChordType;
    std::function<void()> reselectScale;
    std::function<void()> enterFindChord;
    std::function<void()> enterFindScale;
    std::function<void(bool)> setScaleToChordsVisible;
    std::function<void(bool)> setArpeggioEditorVisible;
    std::function<void(bool)> setMissingTonesVisible;
    std::function<void()> rootChanged; // after the current root changed
};

class TitleBar;

class MainWindow : public QWidget, public KeyPreview {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() { return state_; }
    FrameHooks& hooks() { return hooks_; }

    // The pages of the page control, 0..6; pages build their widgets on these.
    QWidget* page(int index) const;
    int currentPageIndex() const;

    // The areas that other parts fill.
    QWidget* container() const { return container_; }
    QWidget* keyboardArea() const { return keyboardArea_; }
    QWidget* fretboardArea() const { return fretboardArea_; }
    // Puts a widget in place of the keyboard strip or the fretboard view area, keeping name and geometry.
    void replaceKeyboardArea(QWidget* widget);
    void replaceFretboardArea(QWidget* widget);

    PictureButton* pageButton(int position) const; // 0..8, left to right
    PictureButton* rootButton(int tag) const;      // 1..12
    PictureButton* playButton() const { return play_; }
    PictureButton* synthPadButton() const { return synthPad_; }
    PictureButton* magnifierButton() const { return magnifier_; }
    PictureButton* helpButton() const { return help_; }
    PictureButton* maximiseButton() const { return maximise_; }

    // Page selection as a mouse press on a page button does.
    void selectPage(PictureButton* button, Qt::MouseButton mouseButton);
    // Root selection as a mouse press on a root button does.
    void pressRoot(PictureButton* button, Qt::MouseButton mouseButton);

    void showKeyboardStrip(bool shown);
    bool keyboardStripShown() const;
    void toggleMaximised();
    bool isContentMaximised() const { return maximised_; }
    int normalHeight() const { return normalHeight_; }

    void previewKey(QKeyEvent* event) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitleBar();
    void buildRootBar();
    void buildPageBar();
    void buildPages();
    void keyDown(int key);
    void keyPress(QChar c);
    static void call(const std::function<void()>& hook);

    AppState state_;
    FrameHooks hooks_;

    QWidget* container_ = nullptr;     // Panel5
    TitleBar* titleBar_ = nullptr;     // suiImagePanel1
    QWidget* keyboardArea_ = nullptr;  // Panel1
    QWidget* fretboardArea_ = nullptr; // Image321
    QWidget* rootBar_ = nullptr;       // Panel3
    QWidget* pageBar_ = nullptr;       // suiImagePanel2
    QWidget* pageControl_ = nullptr;   // PageControl1
    QStackedWidget* pages_ = nullptr;

    std::array<PictureButton*, 9> pageButtons_{};
    std::array<PictureButton*, 12> rootButtons_{};
    PictureButton* play_ = nullptr;
    PictureButton* stop_ = nullptr;
    PictureButton* synthPad_ = nullptr;
    PictureButton* dotStyle_ = nullptr;
    PictureButton* magnifier_ = nullptr;
    PictureButton* close_ = nullptr;
    PictureButton* minimise_ = nullptr;
    PictureButton* maximise_ = nullptr;
    PictureButton* help_ = nullptr;
    QLabel* aboutSpot_ = nullptr;

    bool shownOnce_ = false;
    bool maximised_ = false;
    int normalHeight_ = 0;
};

// The title bar: drags the window, and a double click toggles the keyboard strip.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* parent = nullptr);

signals:
    void pressed();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

} // namespace fretlore
