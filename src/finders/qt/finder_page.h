#pragma once
// The finder page, shared by Find Chord and Find Scale. Find Chord lists, for every string that
// sounds, the chord names of the frets set on the fretboard with that string's note as the root;
// Find Scale lays two result grids over those lists, twelve root columns with the scales that
// consist of exactly the picked notes. The fretboard's mouse handling sets the frets and picks;
// this page names them.

#include "music/note.h"
#include "music/voicing.h"

#include <QWidget>

#include <array>
#include <string_view>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace fretlore {

struct DrawingState;
class FretboardController;
class StringGrid;

class FinderPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGridColumns = 6;
    static constexpr int kGridRows = 6;
    static constexpr int kGridColumnWidth = 130; // room for "Aeolian (Natural minor)"
    static constexpr int kGridRowHeight = 16;

    explicit FinderPage(FretboardController* fretboard, QWidget* parent = nullptr);

    // The Find Chord page button (and a new root while it is shown): the root lists show, the frets
    // are drawn with degree labels measured from the current root, and the lists are computed.
    void enterFindChord();
    // The Find Scale page button (and a new root while it is shown): the result grids cover the
    // lists, the picks are drawn and named.
    void enterFindScale();
    // After a root button: the mode that is shown is entered again.
    void rootChanged();

    // The names of the frets set, one list per played string.
    void computeRootLists();
    // The scales of the picked notes under their roots.
    void fillResultGrids();
    // A new fretboard type leaves no fret set and nothing picked.
    void clearResults();

    // "s" on a chord page: the voicing shown there becomes the finder's frets.
    void copyVoicing(const Voicing& voicing);

    QLabel* title() const { return title_; }
    QLabel* hint() const { return hint_; }
    // By string number 1..7 as the captions count them.
    QPlainTextEdit* rootList(int string) const;
    QLabel* rootListCaption(int string) const;
    // Roots C to F (upper) and #F to B (lower).
    StringGrid* upperGrid() const { return upper_; }
    StringGrid* lowerGrid() const { return lower_; }
    QLabel* autoFillCaption() const { return autoFillCaption_; }
    QCheckBox* autoFillBox() const { return autoFill_; }
    // "clear fretboard": a click clears the frets or the picks, as the "c" key does.
    QLabel* clearLink() const { return clear_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showScaleGrids(bool shown);
    const DrawingState& state() const;
    // How notes are written on the page: the naming the window's notes follow.
    NoteNaming naming() const;

    FretboardController* fretboard_;
    QLabel* title_;
    QLabel* hint_;
    std::array<QPlainTextEdit*, 7> lists_{};
    std::array<QLabel*, 7> captions_{};
    StringGrid* upper_;
    StringGrid* lower_;
    QLabel* autoFillCaption_;
    QCheckBox* autoFill_;
    QLabel* clear_;
};

} // namespace fretlore
