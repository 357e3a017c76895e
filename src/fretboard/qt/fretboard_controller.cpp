/*
 * Turns what the pages, keys and mouse ask for into drawings: each drawing call builds a Drawing
 * carrying the current page policy and finder picks, and show() records it as the display, draws
 * it with the keyboard strip frozen, keeps the keys it pressed and repaints. redraw() rebuilds
 * that Drawing from the recorded mode and item. Type, tuning, capo and mask changes therefore
 * first alter the shared DrawingState and then draw again. The view and the strip are held by
 * QPointer and checked before each use.
 */
#include "fretboard/qt/fretboard_controller.h"

#include "art/marker_art.h"
#include "fretboard/qt/fretboard_view.h"
#include "fretboard/qt/geometry_loader.h"
#include "fretboard/qt/keyboard_strip.h"
#include "fretboard/qt/picture_file.h"
#include "fretboard/types.h"
#include "music/own_tunings.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace fretlore {

namespace {

// Suspends the strip's painting for one drawing and repaints it once at the end.
class KeyboardFreeze {
public:
    // Painting stops at construction, and the destructor resumes it, so the strip paints again
    // even when the drawing between them throws.
    explicit KeyboardFreeze(FretboardController& controller) : controller_(controller)
    {
        controller_.freezeKeyboard(true);
    }
    ~KeyboardFreeze() { controller_.freezeKeyboard(false); }
    // It is not copyable, because each copy's destructor would resume painting once more.
    KeyboardFreeze(const KeyboardFreeze&) = delete;
    KeyboardFreeze& operator=(const KeyboardFreeze&) = delete;

private:
    FretboardController& controller_;
};

} // namespace

FretboardController::FretboardController(DrawingState& state, FretboardView* view, KeyboardStrip* keys, QObject* parent)
    : QObject(parent), state_(state),
      // At the ratio of the screen the view will open on, so that its first paint need not draw again.
      renderer_(std::make_unique<FretboardRenderer>(state, view ? screenPictureRatio(view->devicePixelRatioF()) : 1)),
      view_(view), keys_(keys)
{
    if (view_)
        view_->attach(this);
    if (keys_)
        keys_->attach(renderer_.get());
    // Type 0 loads its picture and geometry first, so the fret numbers are drawn with the fret
    // count that type has just set.
    setFretboardType(0);
    renderer_->drawFretNumbers(state_.fretboard.fretCount);
    refreshView();
}

FretboardController::~FretboardController()
{
    // Detaching lets a view or strip that outlives the controller drop it and its renderer; a
    // widget already destroyed has a null QPointer and is skipped.
    if (view_)
        view_->attach(nullptr);
    if (keys_)
        keys_->attach(nullptr);
}

// --- display modes ------------------------------------------------------------------------------

void FretboardController::recordDisplay(DisplayMode mode, DisplayItem item)
{
    // The qualified name reaches the free function rather than this member of the same name.
    fretlore::recordDisplay(state_.display, mode, std::move(item));
}

void FretboardController::setPicks(const PickFlags& flags)
{
    state_.finder.pickFlags = flags;
    // The picked notes are rebuilt from the flags at once, so they match the flags even though
    // nothing is drawn yet.
    rebuildPickedNotes(state_.finder, state_.model);
}

Drawing FretboardController::drawing(Drawing::Kind kind, DisplayItem item, Drawing::Pass pass) const
{
    // recordedDrawing() also comes through here, so a redraw takes the page policy and picks of
    // the moment, not those in force at the first drawing.
    return Drawing{kind,
                   pass,
                   std::move(item),
                   state_.policy.ranged,
                   state_.policy.finder,
                   state_.finder.pickFlags,
                   state_.finder.autoFillNotes};
}

Drawing FretboardController::recordedDrawing() const
{
    const DisplayState& display = state_.display;
    // Voicing modes are tested before note runs; any other mode is redrawn as picked notes from
    // the recorded item.
    if (showsVoicing(display.mode))
        return drawing(Drawing::Kind::Voicing, display.item, Drawing::Pass::Redraw);
    if (showsNoteRun(display.mode))
        return drawing(Drawing::Kind::Notes, display.item, Drawing::Pass::Redraw);
    return drawing(Drawing::Kind::PickedNotes, display.item, Drawing::Pass::Redraw);
}

void FretboardController::show(const Drawing& shown)
{
    const PagePolicy& policy = state_.policy;
    switch (shown.kind) {
    case Drawing::Kind::Voicing:
        // A voicing is recorded as FinderChord on the finder page and as Chord elsewhere, which
        // decides whether a later type change empties it.
        recordDisplay(policy.finder ? DisplayMode::FinderChord : DisplayMode::Chord, shown.item);
        break;
    case Drawing::Kind::Notes:
        // An overlay, or a note run on a page that is not ranged, leaves the recorded display as
        // it was, so the next redraw drops it.
        if (shown.pass != Drawing::Pass::Overlay && policy.ranged)
            recordDisplay(policy.arpeggios ? DisplayMode::Arpeggios : DisplayMode::Scales, shown.item);
        break;
    case Drawing::Kind::PickedNotes:
        recordDisplay(DisplayMode::SelectedNotes, shown.item);
        break;
    }
    {
        // The strip repaints once, when the keys are pressed.
        KeyboardFreeze freeze(*this);
        // When the renderer returns no keys, the pressed keys recorded before stay. The freeze
        // ends at the closing brace, before the view refresh, so the strip's image is composed
        // first.
        if (const std::optional<KeySet> pressed = renderer_->draw(shown))
            state_.display.pressedKeys = *pressed;
    }
    refreshView();
    // Only fresh drawings and overlays are announced; redraws are not.
    if (view_ && shown.pass != Drawing::Pass::Redraw)
        view_->announceDisplay();
    if (shown.kind == Drawing::Kind::Voicing)
        emit voicingDrawn();
}

void FretboardController::redraw() { show(recordedDrawing()); }

void FretboardController::showVoicing(const Voicing& voicing) { show(drawing(Drawing::Kind::Voicing, voicing)); }

void FretboardController::showSelectedNotes(const NoteList& notes)
{
    show(drawing(Drawing::Kind::PickedNotes, notes));
}

void FretboardController::drawNotes(const NoteList& notes) { show(drawing(Drawing::Kind::Notes, notes)); }

void FretboardController::drawNotesOverlay(const NoteList& notes)
{
    show(drawing(Drawing::Kind::Notes, notes, Drawing::Pass::Overlay));
}

void FretboardController::labelDrawnNotes(const NoteList& notes)
{
    state_.display.degreeLabels = fretlore::labelDrawnNotes(noteListText(notes), state_.currentRoot);
}

void FretboardController::labelDrawnNotes(const Voicing& voicing)
{
    state_.display.degreeLabels =
        fretlore::labelDrawnNotes(join(state_.model.voicingNotes(voicing)), state_.currentRoot);
}

void FretboardController::setFretRange(int a, int b) { fretlore::setFretRange(state_.display, a, b); }

// --- fretboard type -------------------------------------------------------------------------------

void FretboardController::setFretboardType(int type)
{
    const FretboardTypeInfo& info = fretboardType(type);
    DisplayState& display = state_.display;
    FretboardState& board = state_.fretboard;

    // Finder frets and picks refer to the old type's slots and frets, so they are cleared before
    // the type changes. The recorded item is emptied only for the two modes built from them.
    state_.finder.finderFrets.fill(-1);
    clearPicks(state_.finder);
    if (display.mode == DisplayMode::FinderChord)
        display.item = kEmptyDisplayItem;
    else if (display.mode == DisplayMode::SelectedNotes)
        display.item = NoteList{}; // nothing is picked any more, also for the auto-filled notes
    emit rootListsCleared();

    // The keys of what was shown go with it; the redraw that follows presses those of what stays.
    display.pressedKeys = {};
    // The old picture is cleared before the new type's board is loaded and drawn.
    renderer_->clearView();
    board.type = type;
    renderer_->loadBoardPicture(info.picture);
    renderer_->drawBoard();
    // Slots, frets and geometry are set after the board is drawn. Nothing here redraws the
    // recorded display; chooseFretboardType does that through selectTuning.
    board.firstSlot = info.firstSlot;
    board.lastSlot = info.lastSlot;
    board.fretCount = info.fretCount;
    board.geometry = loadGeometry(info.storedFile);
    refreshView();
}

void FretboardController::chooseFretboardType(int type)
{
    // Both types are looked up before setFretboardType replaces the current one.
    const FretboardTypeInfo& from = fretboardType(state_.fretboard.type);
    const FretboardTypeInfo& to = fretboardType(type);
    // Six-string necks share their list, so the chosen line stays; any other change of instrument
    // starts on the first tuning of its list.
    const int row =
        from.isSixStringGuitar() && to.isSixStringGuitar() ? state_.fretboard.tuningRow : to.tuningRun().first;
    setFretboardType(type);
    // selectTuning redraws and emits tuningChanged before fretboardTypeChanged is emitted.
    selectTuning(row);
    emit fretboardTypeChanged(type);
}

// --- tuning ---------------------------------------------------------------------------------------

void FretboardController::selectTuning(int row)
{
    const FretboardTypeInfo& info = fretboardType(state_.fretboard.type);
    const std::vector<int> rows = listedRows(info.tuningRun());
    // The row is checked before anything changes, so a throw leaves the tuning, the row and the
    // display as they were.
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        throw std::out_of_range("tuning row " + std::to_string(row) + " is not listed for \"" +
                                std::string(info.caption) + "\"");
    Tuning tuning = Tuning::parse(listedTuningString(row));
    // The parsed tuning takes the current capo, so choosing another row keeps the capo.
    tuning.setCapo(capo());
    state_.model.setTuning(tuning);
    state_.fretboard.tuningRow = row;
    DisplayState& display = state_.display;
    // The display and picks follow the new tuning before anything is drawn.
    followTuning(display, state_.finder, state_.model, state_.currentRoot);
    // A voicing is drawn in full so that the keys of the new notes are pressed; the other displays
    // press the same keys under any tuning.
    if (showsVoicing(display.mode))
        showVoicing(shownVoicing(display));
    else
        redraw();
    emit tuningChanged(row);
}

void FretboardController::setCapo(int fret)
{
    Tuning tuning = state_.model.tuning();
    tuning.setCapo(fret);
    // Equal tunings mean the capo did not move, so nothing is cleared or redrawn and no signal is
    // emitted.
    if (tuning == state_.model.tuning())
        return;
    state_.model.setTuning(tuning);
    DisplayState& display = state_.display;
    FinderPicks& picks = state_.finder;
    // Picks under the capo can no longer be played.
    for (auto& slot : picks.pickFlags)
        for (int f = 0; f < fret && f < static_cast<int>(slot.size()); ++f)
            slot.at(static_cast<std::size_t>(f)) = false;
    for (int& finderFret : picks.finderFrets)
        if (finderFret >= 0 && finderFret < fret)
            finderFret = -1;
    followTuning(display, picks, state_.model, state_.currentRoot);
    // On the Find Chord page with a voicing shown, the voicing is rebuilt from the pruned finder
    // frets; elsewhere the recorded voicing is drawn again.
    if (state_.policy.finder && !picks.findScaleShown && showsVoicing(display.mode))
        showVoicing(finderVoicing(picks));
    else if (showsVoicing(display.mode))
        showVoicing(shownVoicing(display));
    else
        redraw();
    emit capoChanged(fret);
    if (state_.policy.finder)
        emit picks.findScaleShown ? scaleFinderChanged() : chordFinderChanged();
}

// --- keys -----------------------------------------------------------------------------------------

void FretboardController::toggleStringMask(int d)
{
    if (!state_.policy.ranged)
        return;
    // Only position 7 is checked against the instrument; every other value goes to the mask
    // unchecked.
    if (d == 7 && !fretboardType(state_.fretboard.type).hasSlot(7))
        return;
    toggleMaskPosition(state_.display, d);
    redraw();
}

void FretboardController::resetMaskAndRange()
{
    DisplayState& display = state_.display;
    // All seven positions are turned on, whatever the instrument's string count, and the range
    // covers fret 0 to the last fret.
    display.stringMask = "1111111";
    display.rangeStart = 0;
    display.rangeEnd = state_.fretboard.fretCount;
    redraw();
}

void FretboardController::clearFretboard()
{
    if (!state_.policy.finder)
        return;
    FinderPicks& picks = state_.finder;
    // Find Scale empties its labels before drawing the empty note list, so no degrees from the old
    // picks remain. Find Chord instead sets every fret to -1 and draws the empty voicing.
    if (picks.findScaleShown) {
        clearPicks(picks);
        labelDrawnNotes(NoteList{});
        showSelectedNotes(NoteList{});
        emit scaleFinderChanged();
    } else {
        picks.finderFrets.fill(-1);
        showVoicing(finderVoicing(picks));
        emit chordFinderChanged();
    }
}

// --- helpers --------------------------------------------------------------------------------------

void FretboardController::freezeKeyboard(bool on)
{
    // With the strip hidden, nothing is frozen and no keyboard image is composed.
    if (!state_.fretboard.keyboardShown)
        return;
    if (on) {
        if (keys_)
            keys_->setUpdatesEnabled(false);
        return;
    }
    // Composed once here, so that the strip paints a finished picture.
    renderer_->keyboardImage();
    if (keys_) {
        keys_->setUpdatesEnabled(true);
        keys_->background()->update();
    }
}

void FretboardController::focusView()
{
    // Only a view that is shown takes the focus.
    if (view_ && view_->isVisible())
        view_->setFocus();
}

void FretboardController::refreshView()
{
    if (view_)
        view_->update();
}

void FretboardController::setPixelRatio(qreal ratio)
{
    // The ratio is clamped first, so two ratios that clamp to the same value count as no change.
    ratio = screenPictureRatio(ratio);
    if (ratio == renderer_->pixelRatio())
        return;
    renderer_->setPixelRatio(ratio);
    // The numbered board is drawn again at the new ratio before the recorded display goes over it;
    // then the strip image is composed again and both widgets repaint.
    renderer_->drawNumberedBoard(state_.fretboard.fretCount);
    redraw();
    renderer_->keyboardImage();
    refreshView();
    if (keys_)
        keys_->background()->update();
}

QImage FretboardController::pictureAt(qreal ratio, bool withKeyboard)
{
    ratio = screenPictureRatio(ratio);
    // At the current ratio the picture already drawn is returned, overlay included; at any other
    // ratio the renderer draws only the recorded display afresh.
    if (ratio == renderer_->pixelRatio())
        return fretboardPicture(*renderer_, withKeyboard);
    return renderer_->pictureAt(recordedDrawing(), ratio, withKeyboard);
}

} // namespace fretlore
