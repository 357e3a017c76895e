#pragma once
// The main window: a borderless frame holding the title bar, keyboard strip, fretboard view, root bar,
// page bar and pages in one container, the page navigation and the keys.

#include "app/key_preview.h"
#include "fretboard/drawing_state.h"
#include "app/page.h"

#include <QPointer>
#include <QWidget>

#include <array>

class QLabel;
class QStackedWidget;

namespace fretlore {

class PictureButton;
class FretboardController;
class FretboardView;
class KeyboardStrip;

// The sheets of the page area. Several page buttons share a sheet: the three chord pages, the two
// scale pages and the two finders.
enum class Sheet { Chords, Scales, Snapshots, Finders, Options };
inline constexpr int kSheetCount = 5;

Sheet sheetOf(Page page);

class TitleBar;

class MainWindow : public QWidget, public KeyPreview {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // What the fretboard draws; written only by the fretboard's controller.
    const DrawingState& state() const { return state_; }
    // Makes the controller of the fretboard view and the keyboard strip, the one writer of state():
    // the page and root chosen from now on are set through it.
    FretboardController* makeFretboard(FretboardView* view, KeyboardStrip* keys);
    // The page shown.
    Page page() const { return page_; }
    // The page shown before the current one.
    Page previousPage() const { return previousPage_; }
    // True from the window's first show on.
    bool hasBeenShown() const { return shownOnce_; }

    // The sheets of the page area; the pages build their widgets on these.
    QWidget* sheet(Sheet sheet) const;
    Sheet currentSheet() const;

    // The areas that other parts fill.
    QWidget* container() const { return container_; }
    QWidget* keyboardArea() const { return keyboardArea_; }
    QWidget* fretboardArea() const { return fretboardArea_; }
    // Puts a widget in place of the keyboard strip or the fretboard view area, keeping name and geometry.
    void replaceKeyboardArea(QWidget* widget);
    void replaceFretboardArea(QWidget* widget);

    // What a MIDI player holds, above the neck ("E2 G#2 B2   E maj"); hidden while empty.
    void showHeldNotes(const QString& line);
    QLabel* heldNotesLine() const { return heldNotes_; }

    PictureButton* pageButton(Page page) const;
    PictureButton* rootButton(int index) const; // 1..12, C to B
    // The root buttons write their notes in a naming ("#C bD" in the program's, "C# Db" letter first).
    void setRootNaming(NoteNaming naming);
    PictureButton* playButton() const { return play_; }
    PictureButton* synthPadButton() const { return synthPad_; }
    PictureButton* magnifierButton() const { return magnifier_; }
    PictureButton* helpButton() const { return help_; }
    PictureButton* practiceButton() const { return practice_; }
    PictureButton* tunerButton() const { return tuner_; }
    PictureButton* progressionsButton() const { return progressions_; }
    PictureButton* maximiseButton() const { return maximise_; }
    int titleBarHeight() const;

    // Page selection as a mouse press on a page button does.
    void selectPage(PictureButton* button, Qt::MouseButton mouseButton);
    void selectPage(Page page) { selectPage(pageButton(page), Qt::LeftButton); }
    // Root selection as a mouse press on a root button does.
    void pressRoot(PictureButton* button, Qt::MouseButton mouseButton);

    void showKeyboardStrip(bool shown);
    bool keyboardStripShown() const;
    void toggleMaximised();
    bool isContentMaximised() const { return maximised_; }
    int normalHeight() const { return normalHeight_; }

    void previewKey(QKeyEvent* event) override;

signals:
    // What the frame's keys and buttons ask of the pages, the fretboard and the player. Nothing
    // happens while no part is connected.
    void nextDotStyleRequested();
    void stopRequested();
    void helpRequested();
    // The practice button and the "p" key.
    void practiceRequested();
    // The tuner button and the "t" key.
    void tunerRequested();
    // The progressions button and the "g" key.
    void progressionsRequested();
    void aboutRequested();
    void stringMaskToggleRequested(int position); // digit 1..7
    void maskAndRangeResetRequested();
    void clearFretboardRequested();
    // "[" and "]": the capo a fret down or up.
    void capoStepRequested(int frets);
    // "," and "." on the Scales and Arpeggios pages: the previous or next position.
    void positionStepRequested(int direction);
    void copyVoicingToFinderRequested();
    // The title bar's double click; unconnected, the window shows or hides the strip itself.
    void keyboardOptionToggleRequested();
    // The "z" key; unconnected, it presses the root bar's magnifier.
    void zoomRequested();
    // Page changes, in the order the pages must follow them.
    void scaleToChordsShown(bool shown);
    void findChordEntered();
    void findScaleEntered();
    void missingTonesShown(bool shown);
    void arpeggioEditorShown(bool shown);
    void chordTypeReselectRequested();
    void scaleReselectRequested();
    void pageChanged(Page page);
    // After the current root changed.
    void rootChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centreContent();
    void buildTitleBar();
    void buildRootBar();
    void buildPageBar();
    void buildPages();
    void keyDown(int key);
    void keyPress(QChar c);

    DrawingState state_;
    QPointer<FretboardController> fretboard_;
    Page page_ = Page::Chords;
    Page previousPage_ = Page::Chords;

    QWidget* container_ = nullptr;
    TitleBar* titleBar_ = nullptr;
    QWidget* keyboardArea_ = nullptr;
    QWidget* fretboardArea_ = nullptr;
    QWidget* rootBar_ = nullptr;
    QWidget* pageBar_ = nullptr;
    QWidget* pageArea_ = nullptr;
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
    PictureButton* practice_ = nullptr;
    PictureButton* tuner_ = nullptr;
    PictureButton* progressions_ = nullptr;
    QLabel* aboutSpot_ = nullptr;
    QLabel* heldNotes_ = nullptr;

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
