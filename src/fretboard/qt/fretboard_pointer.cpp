/*
 * Turns mouse events on the view into changes of the shared drawing state, reaching it as a friend
 * of the controller. On ranged pages, press and drag set the fret range and the string mask; on
 * the finder page, presses toggle Find Chord frets or Find Scale picks; moves keep the hover
 * marker on the cell under the pointer. MouseState carries pressFret, dragFret and the last
 * hovered cell from press through move to release.
 */
#include "fretboard/qt/fretboard_pointer.h"

#include "fretboard/qt/fretboard_controller.h"

#include <string>

namespace fretlore {

namespace {

// The cell under the pointer, unless it lies under the capo, where no string can be played.
std::optional<Cell> playableHit(const DrawingState& state, int x, int y)
{
    // The hit test works in board coordinates, so the view offset is taken off y. For example,
    // with the capo at 2, a hit at fret 0 or 1 counts as a miss.
    auto hit = hitTest(state.fretboard, x, y - kViewOffset);
    if (hit && hit->fret < state.model.tuning().capo())
        return std::nullopt;
    return hit;
}

} // namespace

DrawingState& FretboardPointer::state() { return controller_.state_; }

void FretboardPointer::press(int x, int y)
{
    MouseState& mouse = state().mouse;
    const PagePolicy& policy = state().policy;
    if (!policy.takesPresses)
        return;
    mouse.mouseDown = true;
    if (policy.ranged) {
        if (const auto hit = playableHit(state(), x, y))
            mouse.pressFret = hit->fret;
        controller_.setFretRange(mouse.pressFret, mouse.dragFret);
    }
    if (!policy.finder)
        return;
    // Moving the hover marker off the board keeps it from covering what the click draws.
    controller_.renderer().hoverMarker("", -100, -100);
    controller_.refreshView();
    const auto hit = playableHit(state(), x, y);
    FinderPicks& picks = state().finder;
    if (!picks.findScaleShown) {
        if (hit) {
            int& fret = picks.finderFrets.at(static_cast<std::size_t>(hit->slot - 1));
            // Pressing the fret already set on a string clears it to -1, and any other fret
            // replaces it; slots count from 1, hence slot - 1.
            fret = fret == hit->fret ? -1 : hit->fret;
            const Voicing frets = finderVoicing(picks);
            controller_.labelDrawnNotes(frets);
            controller_.showVoicing(frets);
        }
        emit controller_.chordFinderChanged();
    } else {
        if (hit) {
            auto& flag =
                picks.pickFlags.at(static_cast<std::size_t>(hit->slot - 1)).at(static_cast<std::size_t>(hit->fret));
            flag = !flag;
            rebuildPickedNotes(picks, state().model);
            // The picked notes are joined and parsed into one NoteList, which both labels and
            // draws.
            const NoteList picked = parseNoteList(join(picks.pickedNotes));
            controller_.labelDrawnNotes(picked);
            controller_.showSelectedNotes(picked);
        }
        emit controller_.scaleFinderChanged();
    }
}

void FretboardPointer::move(int x, int y)
{
    DisplayState& display = state().display;
    MouseState& mouse = state().mouse;
    const auto hit = playableHit(state(), x, y);
    // The flag is reset on every move and set again only for an open string.
    mouse.tuningSpelling = false;

    if (state().policy.ranged) {
        if (hit)
            mouse.dragFret = hit->fret;
        // While the button is down, the range is redone only when the drag fret differs from
        // rangeEnd; a drag that stays on the pressed fret makes a one-fret range directly.
        if (mouse.mouseDown && mouse.dragFret != display.rangeEnd) {
            if (mouse.pressFret == mouse.dragFret) {
                display.rangeStart = mouse.pressFret;
                display.rangeEnd = mouse.pressFret;
            } else {
                controller_.setFretRange(mouse.pressFret, mouse.dragFret);
            }
            controller_.redraw();
        }
    }

    // While the pointer stays on the cell it last hovered, nothing is repainted.
    if (mouse.lastHoverCell && *mouse.lastHoverCell == hit)
        return;
    mouse.lastHoverCell = hit;
    if (!hit) {
        controller_.renderer().hoverMarker("", -100, -100);
        controller_.refreshView();
        return;
    }
    std::string note = state().model.noteAt(hit->slot, hit->fret, Spelling::Sharp);
    // Open strings are spelled as the tuning names them, and the marker is told so.
    if (hit->fret == 0) {
        note = spellAsTuned(state().model.tuning(), note);
        mouse.tuningSpelling = true;
    }
    const GeometryRecord& r = state().fretboard.geometry.at(hit->slot, hit->fret);
    controller_.renderer().hoverMarker(note, r.markerX, r.markerY + kViewOffset, mouse.tuningSpelling);
    controller_.refreshView();
}

void FretboardPointer::release(int x, int y)
{
    DisplayState& display = state().display;
    MouseState& mouse = state().mouse;
    mouse.mouseDown = false;
    if (!state().policy.ranged)
        return;
    if (const auto hit = playableHit(state(), x, y))
        mouse.dragFret = hit->fret;
    controller_.setFretRange(mouse.pressFret, mouse.dragFret);
    // A release on the pressed fret counts as a click and toggles the mask position of the string
    // under it; a miss returns after setting the range but without a redraw.
    if (mouse.pressFret == mouse.dragFret) {
        const auto hit = playableHit(state(), x, y);
        if (!hit)
            return;
        toggleMaskPosition(display, maskPositionOfSlot(state().fretboard.type, hit->slot));
    }
    controller_.redraw();
}

void FretboardPointer::enter()
{
    // Entering and leaving only show or hide the hover marker; its place is set by move().
    controller_.renderer().setHoverVisible(true);
    controller_.refreshView();
}

void FretboardPointer::leave()
{
    controller_.renderer().setHoverVisible(false);
    controller_.refreshView();
}

} // namespace fretlore
