#pragma once
// The drawing operations of the fretboard: what the pages, the keys and the mouse call to show a
// chord, a scale or picked notes. It owns the renderer and is the one writer of the drawing state:
// the window and the pages read the state and change it only through these operations. The view
// and the keyboard strip only paint the renderer's images, and either may be absent (the command
// line draws without widgets through the same operations).

#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_options.h"
#include "fretboard/qt/fretboard_pointer.h"
#include "fretboard/qt/fretboard_view.h"
#include "fretboard/qt/keyboard_strip.h"
#include "fretboard/qt/renderer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace fretlore {

class FretboardController : public QObject {
    Q_OBJECT

public:
    // Builds the keys and the hover layer, sets fretboard type 0 and writes its fret numbers.
    FretboardController(DrawingState& state, FretboardView* view, KeyboardStrip* keys, QObject* parent = nullptr);
    ~FretboardController() override;

    const DrawingState& state() const { return state_; }
    FretboardRenderer& renderer() { return *renderer_; }
    FretboardView* view() const { return view_.data(); }
    KeyboardStrip* keyboardStrip() const { return keys_.data(); }

    // --- what the window and the pages set; nothing is drawn until they draw ---
    // How the board behaves on the page shown.
    void setPolicy(const PagePolicy& policy) { state_.policy = policy; }
    // One of the twelve sharp-spelled names.
    void setRoot(std::string root) { state_.currentRoot = std::move(root); }
    // The degrees the next drawings label their notes with.
    void setDegreeLabels(DegreeLabelSet labels) { state_.display.degreeLabels = std::move(labels); }
    // The finder page shows Find Scale (true) or Find Chord.
    void setFindScaleShown(bool shown) { state_.finder.findScaleShown = shown; }
    // Find Chord's frets, -1 for none, without drawing them.
    void setFinderFrets(const std::array<int, kSlotCount>& frets) { state_.finder.finderFrets = frets; }
    // Find Scale's picked positions, with the picked notes they make, without drawing them.
    void setPicks(const PickFlags& flags);
    // A tuning (with its capo) outside the listed rows, as the command line gives it; the row and
    // what is shown stay as they are.
    void setTuning(const Tuning& tuning) { state_.model.setTuning(tuning); }
    // The scale position the next note runs of its display mode show (no marks: the whole neck).
    void setPositionMarks(PositionMarks marks) { state_.display.position = std::move(marks); }

    // --- display modes ---
    void recordDisplay(DisplayMode mode, DisplayItem item);
    // Repeats the recorded drawing; called after every option, tuning, mask or range change.
    void redraw();
    // A chord page's voicing, or Find Chord's frets on the finder page.
    void showVoicing(const Voicing& voicing);
    void showSelectedNotes(const NoteList& notes);
    // The scale and arpeggio drawing: every position of every listed note.
    void drawNotes(const NoteList& notes);
    // The overlay variant for one call: translucent red discs over what is shown, nothing recorded.
    void drawNotesOverlay(const NoteList& notes);
    // Makes the degree-label set from notes drawn on the fretboard (or sounded by a voicing),
    // measured from the current root.
    void labelDrawnNotes(const NoteList& notes);
    void labelDrawnNotes(const Voicing& voicing);
    void setFretRange(int a, int b);

    // --- fretboard type ---
    // Picture, geometry, slots and frets of a type; clears the finders' picks.
    void setFretboardType(int type);
    // The "Fretboard type" choice: sets the type and selects a tuning of its run, the same row of
    // the list between two six-string necks and the first row otherwise; redraws.
    void chooseFretboardType(int type);

    // --- tuning ---
    // Makes a listed row (the catalogue's, or one's own) the current tuning; the capo stays. A shown voicing keeps its frets and sounds the new
    // notes, with their degree labels and keys; picks follow the same way; a scale or an arpeggio is
    // drawn afresh on the new tuning. Throws std::out_of_range for a row outside the current
    // fretboard's run.
    void selectTuning(int row);
    // Puts the capo at a fret (0: no capo); the tuning keeps its row. Open strings sound at the capo,
    // nothing below it is drawn or picked; a shown voicing is drawn again as after a tuning change.
    // Throws std::out_of_range outside 0..kHighestCapo.
    void setCapo(int fret);
    int capo() const { return state_.model.tuning().capo(); }

    // --- the view options and the mouse ---
    FretboardOptions& options() { return options_; }
    FretboardPointer& pointer() { return pointer_; }

    // --- keys ---
    // "1".."7" on the Scales and Arpeggios pages; "7" only where the instrument has a seventh string.
    void toggleStringMask(int d);
    // "r": every string on, range over the whole neck, redraw.
    void resetMaskAndRange();
    // "clear fretboard" (and "c") on the finder page.
    void clearFretboard();

    // The pop-up menu's "Save fretboard image", at 1 or 2 device pixels to each of the view's.
    void requestSaveImage(qreal ratio = 1) { emit saveImageRequested(ratio); }

    // Suspends (on) and resumes the keyboard strip's painting while a drawing presses keys; only
    // while the strip is shown.
    void freezeKeyboard(bool on);
    // Moves the focus to the view once the window shows it: an option control keeps no focus.
    void focusView();
    // Repaints the view and the hover layer.
    void refreshView();

    // Draws at a device pixel ratio from now on (clamped to what pictures can be drawn at): what is
    // shown is drawn again at once, as a redraw does; a mere overlay is not kept.
    void setPixelRatio(qreal ratio);
    // The picture of what is shown (fretboardPicture()), drawn at a device pixel ratio, not
    // stretched; the view and its ratio stay as they are. What is recorded is drawn, as a redraw
    // draws it (an overlay on top is not).
    QImage pictureAt(qreal ratio, bool withKeyboard);

signals:
    void fretboardTypeChanged(int type);
    // The current tuning is now this listed row.
    void tuningChanged(int row);
    void capoChanged(int fret);
    // A type change empties the root lists of Find Chord.
    void rootListsCleared();
    // Find Chord's frets changed (or a click missed): the root lists are computed again.
    void chordFinderChanged();
    // Find Scale's picks changed (or a click missed): its results are computed again.
    void scaleFinderChanged();
    // A voicing was drawn (chosen, or drawn again after an option or a tuning changed): what
    // describes the shown voicing follows it.
    void voicingDrawn();
    void saveImageRequested(qreal ratio);

private:
    // The controller's parts, which write the state as it does.
    friend class FretboardOptions;
    friend class FretboardPointer;

    // A drawing with the page's way of drawing and the finders' picks.
    Drawing drawing(Drawing::Kind kind, DisplayItem item, Drawing::Pass pass = Drawing::Pass::Fresh) const;
    // What a redraw draws: the recorded display.
    Drawing recordedDrawing() const;
    // Records what a drawing shows, draws it, keeps the keys it pressed and repaints.
    void show(const Drawing& shown);

    DrawingState& state_;
    std::unique_ptr<FretboardRenderer> renderer_;
    // The widgets may go before the controller when the window is torn down.
    QPointer<FretboardView> view_;
    QPointer<KeyboardStrip> keys_;
    FretboardOptions options_{*this};
    FretboardPointer pointer_{*this};
};

} // namespace fretlore
