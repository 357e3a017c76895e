#include "fretboard/qt/fretboard_controller.h"

#include "art/marker_art.h"
#include "fretboard/qt/fretboard_view.h"
#include "fretboard/qt/geometry_loader.h"
#include "fretboard/qt/keyboard_strip.h"
#include "fretboard/qt/picture_file.h"
#include "fretboard/types.h"
#include "music/own_tunings.h"

#include <QSignalBlocker>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace fretlore {

namespace {

// Restores a flag when a drawing ends, also when it ends in an error, so that a failed drawing
// does not leave the keys frozen or every later drawing in a redraw or overlay pass.
template <typename T>
class ValueScope {
public:
    ValueScope(T& value, T during) : value_(value), saved_(value) { value_ = during; }
    ~ValueScope() { value_ = saved_; }
    ValueScope(const ValueScope&) = delete;
    ValueScope& operator=(const ValueScope&) = delete;

private:
    T& value_;
    T saved_;
};

// Suspends the strip's painting for one drawing and repaints it once at the end.
class KeyboardFreeze {
public:
    explicit KeyboardFreeze(FretboardController& controller) : controller_(controller)
    {
        controller_.freezeKeyboard(true);
    }
    ~KeyboardFreeze() { controller_.freezeKeyboard(false); }
    KeyboardFreeze(const KeyboardFreeze&) = delete;
    KeyboardFreeze& operator=(const KeyboardFreeze&) = delete;

private:
    FretboardController& controller_;
};

bool hasSharp(std::string_view note) { return note.find('#') != std::string_view::npos; }

} // namespace

FretboardController::FretboardController(DrawingState& state, FretboardView* view, KeyboardStrip* keys, QObject* parent)
    : QObject(parent), state_(state),
      // At the ratio of the screen the view will open on, so that its first paint need not draw again.
      renderer_(std::make_unique<FretboardRenderer>(state, view ? screenPictureRatio(view->devicePixelRatioF()) : 1)),
      view_(view), keys_(keys)
{
    state_.display.markerAlpha = 255;
    if (view_)
        view_->attach(this);
    if (keys_)
        keys_->attach(renderer_.get());
    setFretboardType(0);
    renderer_->drawFretNumbers(state_.fretboard.fretCount);
    refreshView();
}

FretboardController::~FretboardController()
{
    if (view_)
        view_->attach(nullptr);
    if (keys_)
        keys_->attach(nullptr);
}

// --- display modes ------------------------------------------------------------------------------

void FretboardController::recordDisplay(DisplayMode mode, DisplayItem item)
{
    fretlore::recordDisplay(state_.display, mode, std::move(item));
}

void FretboardController::redraw()
{
    DisplayState& display = state_.display;
    // The item is copied: the drawing records it again.
    const DisplayMode mode = display.mode;
    const DisplayItem item = display.item;
    ValueScope<bool> pass(display.redrawPass, true);
    if (showsVoicing(mode)) {
        showVoicing(std::get<Voicing>(item));
    } else if (showsNoteRun(mode)) {
        drawNotes(std::get<NoteList>(item));
    } else if (mode == DisplayMode::SelectedNotes) {
        display.redrawPass = false;
        showSelectedNotes(std::get<NoteList>(item));
    }
}

void FretboardController::showVoicing(const Voicing& voicing)
{
    DisplayState& display = state_.display;
    const FretboardState& board = state_.fretboard;

    {
        // The strip repaints once, when the keys are pressed.
        KeyboardFreeze freeze(*this);
        renderer_->clearKeyLabels();
        recordDisplay(state_.policy.finder ? DisplayMode::FinderChord : DisplayMode::Chord, voicing);

        renderer_->drawNumberedBoard(board.fretCount);
        renderer_->resetKeys();
        for (int slot = board.firstSlot; slot <= board.lastSlot; ++slot) {
            const auto fret = voicing.fret(slot);
            if (!fret)
                continue;
            const std::string& sharp = state_.model.noteAt(slot, *fret, Spelling::Sharp);
            const bool labelled = isLabelled(display.degreeLabels, sharp);
            const std::string& note = labelled ? sharp : state_.model.noteAt(slot, *fret, Spelling::Flat);
            renderer_->buildMarker(note, !labelled);
            renderer_->putMarker(slot, *fret);
            renderer_->pressKey(note, state_.model.octaveAt(slot, *fret));
        }
    }
    refreshView();
    emit voicingDrawn();
}

void FretboardController::showSelectedNotes(const NoteList& notes)
{
    DisplayState& display = state_.display;
    const FretboardState& board = state_.fretboard;

    KeyboardFreeze freeze(*this);
    renderer_->resetKeys();
    renderer_->clearKeyLabels();
    if (!display.overlayPass)
        renderer_->drawBoard();
    if (state_.finder.autoFillNotes) {
        ValueScope<int> faint(display.markerAlpha, 130);
        drawNotes(notes);
    }
    recordDisplay(DisplayMode::SelectedNotes, notes);
    renderer_->drawFretNumbers(board.fretCount);
    for (const Note& n : notes) {
        const std::string_view note = n.name();
        drawPickedPositions(note);
        if (state_.finder.autoFillNotes)
            for (int octave = 1; octave <= 5; ++octave)
                renderer_->pressKey(note, octave);
    }
    if (!state_.finder.autoFillNotes)
        renderer_->pressKeysOfPickedPositions(state_.finder.pickFlags);
    refreshView();
}

void FretboardController::drawPickedPositions(std::string_view note)
{
    const FretboardState& board = state_.fretboard;
    const bool sharp = hasSharp(note);
    const Spelling spelling = sharp ? Spelling::Sharp : Spelling::Flat;
    renderer_->buildMarker(note, !sharp);
    for (int slot = board.firstSlot; slot <= board.lastSlot; ++slot)
        for (int fret = 0; fret <= board.fretCount; ++fret)
            if (state_.finder.pickFlags.at(static_cast<std::size_t>(slot - 1)).at(static_cast<std::size_t>(fret)) &&
                state_.model.noteAt(slot, fret, spelling) == note)
                renderer_->putMarker(slot, fret);
}

void FretboardController::drawNotes(const NoteList& notes)
{
    const DisplayState& display = state_.display;
    const bool overlay = display.overlayPass;

    KeyboardFreeze freeze(*this);
    renderer_->resetKeys();
    renderer_->clearKeyLabels();
    if (!overlay) {
        if (state_.policy.ranged)
            recordDisplay(state_.policy.arpeggios ? DisplayMode::Arpeggios : DisplayMode::Scales, notes);
        renderer_->drawNumberedBoard(state_.fretboard.fretCount);
    } else {
        renderer_->drawFretNumbers(state_.fretboard.fretCount);
    }
    for (const Note& n : notes) {
        const std::string_view note = n.name();
        dotsOfNote(note);
        for (int octave = 1; octave <= 5; ++octave)
            renderer_->pressKey(note, octave);
    }
    refreshView();
}

void FretboardController::dotsOfNote(std::string_view note)
{
    const DisplayState& display = state_.display;
    const FretboardState& board = state_.fretboard;
    const bool sharp = hasSharp(note);
    const Spelling spelling = sharp ? Spelling::Sharp : Spelling::Flat;
    renderer_->buildMarker(note, !sharp);
    const int prepared = renderer_->markerOpacity();
    const bool finder = state_.policy.finder;
    const bool ranged = state_.policy.ranged;
    for (int slot = board.firstSlot; slot <= board.lastSlot; ++slot) {
        if (!finder && !slotEnabledByMask(display, board.type, slot))
            continue;
        // Under the capo no string is played.
        for (int fret = capo(); fret <= board.fretCount; ++fret) {
            int opacity = prepared;
            if (display.overlayPass)
                opacity = 120;
            else if (ranged)
                opacity = fret >= display.rangeStart && fret <= display.rangeEnd ? 255 : 50;
            if (state_.model.noteAt(slot, fret, spelling) != note)
                continue;
            renderer_->setMarkerOpacity(opacity);
            renderer_->putMarker(slot, fret);
        }
    }
}

void FretboardController::drawNotesOverlay(const NoteList& notes)
{
    ValueScope<bool> overlay(state_.display.overlayPass, true);
    drawNotes(notes);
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

    state_.finder.finderFrets.fill(-1);
    clearPicks(state_.finder);
    if (display.mode == DisplayMode::FinderChord)
        display.item = kEmptyDisplayItem;
    else if (display.mode == DisplayMode::SelectedNotes)
        display.item = NoteList{}; // nothing is picked any more, also for the auto-filled notes
    emit rootListsCleared();

    // The keys of what was shown go with it; the redraw that follows presses those of what stays.
    renderer_->resetKeys();
    renderer_->clearView();
    board.type = type;
    renderer_->loadBoardPicture(info.picture);
    renderer_->drawBoard();
    board.firstSlot = info.firstSlot;
    board.lastSlot = info.lastSlot;
    board.fretCount = info.fretCount;
    board.geometry = loadGeometry(info.storedFile);
    refreshView();
}

void FretboardController::chooseFretboardType(int type)
{
    const FretboardTypeInfo& from = fretboardType(state_.fretboard.type);
    const FretboardTypeInfo& to = fretboardType(type);
    // Six-string necks share their list, so the chosen line stays; any other change of instrument
    // starts on the first tuning of its list.
    const int row =
        from.isSixStringGuitar() && to.isSixStringGuitar() ? state_.fretboard.tuningRow : to.tuningRun().first;
    setFretboardType(type);
    selectTuning(row);
    emit fretboardTypeChanged(type);
}

// --- tuning ---------------------------------------------------------------------------------------

void FretboardController::selectTuning(int row)
{
    const FretboardTypeInfo& info = fretboardType(state_.fretboard.type);
    const std::vector<int> rows = listedRows(info.tuningRun());
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        throw std::out_of_range("tuning row " + std::to_string(row) + " is not listed for \"" +
                                std::string(info.caption) + "\"");
    Tuning tuning = Tuning::parse(listedTuningString(row));
    tuning.setCapo(capo());
    state_.model.setTuning(tuning);
    state_.fretboard.tuningRow = row;
    DisplayState& display = state_.display;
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
    if (d == 7 && !fretboardType(state_.fretboard.type).hasSlot(7))
        return;
    toggleMaskPosition(state_.display, d);
    redraw();
}

void FretboardController::resetMaskAndRange()
{
    DisplayState& display = state_.display;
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
    ratio = screenPictureRatio(ratio);
    if (ratio == renderer_->pixelRatio())
        return;
    renderer_->setPixelRatio(ratio);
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
    if (ratio == renderer_->pixelRatio())
        return fretboardPicture(*renderer_, withKeyboard);
    // Drawn by a renderer of its own, so that the view keeps every pixel it shows. The drawing
    // operations work on the current renderer: the spare one stands in while they run.
    auto spare = std::make_unique<FretboardRenderer>(state_, ratio);
    spare->pressKeysOf(*renderer_);
    std::swap(renderer_, spare);
    struct Restore {
        std::unique_ptr<FretboardRenderer>& current;
        std::unique_ptr<FretboardRenderer>& kept;
        ~Restore() { std::swap(current, kept); }
    } restore{renderer_, spare};
    renderer_->loadBoardPicture(fretboardType(state_.fretboard.type).picture);
    renderer_->drawNumberedBoard(state_.fretboard.fretCount);
    {
        // Nothing of this drawing reaches the widgets.
        const QSignalBlocker quiet(this);
        redraw();
    }
    return fretboardPicture(*renderer_, withKeyboard);
}

} // namespace fretlore
