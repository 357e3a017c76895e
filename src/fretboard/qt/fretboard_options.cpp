/*
 * Each setter compares with the value held in the controller's DrawingState and returns when it is
 * equal. Otherwise it writes the new value and redraws through the controller, reaching that state
 * directly as a friend class. Most setters first hand the focus back to the view; dot style, note
 * naming and marker look do not.
 */
#include "fretboard/qt/fretboard_options.h"

#include "fretboard/qt/fretboard_controller.h"

namespace fretlore {

FretboardOptions::FretboardOptions(FretboardController& controller) : controller_(controller) {}

DrawingState& FretboardOptions::state() { return controller_.state_; }

void FretboardOptions::setLeftHanded(bool on)
{
    FretboardState& board = state().fretboard;
    if (board.leftHanded == on)
        return;
    controller_.focusView();
    board.leftHanded = on;
    // The board picture itself is mirrored and the view cleared, so the redraw draws onto the
    // mirrored board.
    controller_.renderer().mirrorBoardPicture();
    controller_.renderer().clearView();
    controller_.redraw();
    emit leftHandedChanged(on);
}

void FretboardOptions::setKeyboardShown(bool shown)
{
    FretboardState& board = state().fretboard;
    if (board.keyboardShown == shown)
        return;
    controller_.focusView();
    board.keyboardShown = shown;
    // Unlike the other setters, this one emits before redrawing, so the window's parts have moved
    // before anything is drawn.
    emit keyboardShownChanged(shown);
    controller_.redraw();
}

void FretboardOptions::setKeyNames(bool on)
{
    FretboardState& board = state().fretboard;
    if (board.keyNames == on)
        return;
    controller_.focusView();
    board.keyNames = on;
    controller_.redraw();
    emit keyNamesChanged(on);
}

void FretboardOptions::setFretNumbers(bool on)
{
    FretboardState& board = state().fretboard;
    if (board.fretNumbers == on)
        return;
    controller_.focusView();
    board.fretNumbers = on;
    // The view is cleared so that the redraw paints the board without the old fret-number state.
    controller_.renderer().clearView();
    controller_.redraw();
    emit fretNumbersChanged(on);
}

void FretboardOptions::setDotStyle(DotStyle style)
{
    if (state().display.dotStyle == style)
        return;
    state().display.dotStyle = style;
    controller_.redraw();
    // The style goes out as an int index.
    emit dotStyleChanged(static_cast<int>(style));
}

void FretboardOptions::setAutoFillNotes(bool on)
{
    if (state().finder.autoFillNotes == on)
        return;
    controller_.focusView();
    state().finder.autoFillNotes = on;
    controller_.redraw();
    emit autoFillNotesChanged(on);
}

void FretboardOptions::setNoteNaming(NoteNaming naming)
{
    if (state().display.naming == naming)
        return;
    state().display.naming = naming;
    controller_.redraw();
    emit noteNamingChanged(naming);
}

NoteNaming FretboardOptions::noteNaming() { return state().display.naming; }

void FretboardOptions::setMarkerLook(MarkerLook look)
{
    if (state().display.markerLook == look)
        return;
    state().display.markerLook = look;
    controller_.redraw();
}

// The qualified call reaches the free function that gives the style after the current one; the
// setter then redraws and signals as usual.
void FretboardOptions::nextDotStyle() { setDotStyle(fretlore::nextDotStyle(state().display.dotStyle)); }

} // namespace fretlore
