#include "fretboard/qt/fretboard_pointer.h"

#include "fretboard/qt/fretboard_controller.h"

#include <string>

namespace fretlore {

DrawingState& FretboardPointer::state() { return controller_.state(); }

void FretboardPointer::press(int x, int y)
{
    DisplayState& display = state().display;
    const Page page = state().page;
    if (page == Page::Options)
        return;
    display.mouseDown = true;
    if (isNotePage(page)) {
        if (const auto hit = hitTest(state().fretboard, x, y - kViewOffset))
            display.pressFret = hit->fret;
        controller_.setFretRange(display.pressFret, display.dragFret);
    }
    if (!isFinderPage(page))
        return;
    controller_.renderer().hoverMarker("", -100, -100);
    controller_.refreshView();
    const auto hit = hitTest(state().fretboard, x, y - kViewOffset);
    if (!display.findScaleShown) {
        if (hit) {
            int& fret = display.finderFrets.at(static_cast<std::size_t>(hit->slot - 1));
            fret = fret == hit->fret ? -1 : hit->fret;
            const Voicing frets = finderVoicing(display);
            controller_.labelDrawnNotes(frets);
            controller_.showVoicing(frets);
        }
        emit controller_.chordFinderChanged();
    } else {
        if (hit) {
            auto& flag =
                display.pickFlags.at(static_cast<std::size_t>(hit->slot - 1)).at(static_cast<std::size_t>(hit->fret));
            flag = !flag;
            rebuildPickedNotes(display, state().model);
            const NoteList picked = parseNoteList(join(display.pickedNotes));
            controller_.labelDrawnNotes(picked);
            controller_.showSelectedNotes(picked);
        }
        emit controller_.scaleFinderChanged();
    }
}

void FretboardPointer::move(int x, int y)
{
    DisplayState& display = state().display;
    const auto hit = hitTest(state().fretboard, x, y - kViewOffset);
    display.tuningSpelling = false;

    if (isScalePage(state().page) || state().page == Page::Arpeggios) {
        if (hit)
            display.dragFret = hit->fret;
        if (display.mouseDown && display.dragFret != display.rangeEnd) {
            if (display.pressFret == display.dragFret) {
                display.rangeStart = display.pressFret;
                display.rangeEnd = display.pressFret;
            } else {
                controller_.setFretRange(display.pressFret, display.dragFret);
            }
            controller_.redraw();
        }
    }

    if (display.lastHoverCell && *display.lastHoverCell == hit)
        return;
    display.lastHoverCell = hit;
    if (!hit) {
        controller_.renderer().hoverMarker("", -100, -100);
        controller_.refreshView();
        return;
    }
    std::string note = state().model.noteAt(hit->slot, hit->fret, Spelling::Sharp);
    if (hit->fret == 0)
        note = controller_.renderer().spellAsTuned(note);
    const GeometryRecord& r = state().fretboard.geometry.at(hit->slot, hit->fret);
    controller_.renderer().hoverMarker(note, r.markerX, r.markerY + kViewOffset);
    controller_.refreshView();
}

void FretboardPointer::release(int x, int y)
{
    DisplayState& display = state().display;
    display.mouseDown = false;
    if (!isNotePage(state().page))
        return;
    if (const auto hit = hitTest(state().fretboard, x, y - kViewOffset))
        display.dragFret = hit->fret;
    controller_.setFretRange(display.pressFret, display.dragFret);
    if (display.pressFret == display.dragFret) {
        const auto hit = hitTest(state().fretboard, x, y - kViewOffset);
        if (!hit)
            return;
        toggleMaskPosition(display, maskPositionOfSlot(state().fretboard.type, hit->slot));
    }
    controller_.redraw();
}

void FretboardPointer::enter()
{
    controller_.renderer().setHoverVisible(true);
    controller_.refreshView();
}

void FretboardPointer::leave()
{
    controller_.renderer().setHoverVisible(false);
    controller_.refreshView();
}

} // namespace fretlore
