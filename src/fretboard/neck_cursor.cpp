/*
 * Moves a keyboard cursor over the fretboard and puts single places and the whole display into
 * words. The cursor starts on the middle slot at the lowest playable fret. It steps in screen
 * directions worked out from marker heights and left-handedness, and is clamped to the board's
 * slots and to frets from the capo to fretCount. cellClickPoint turns a cell into the view point
 * at the centre of its hit rectangle. describePlace and describeDisplay read the scene's display
 * item, mode and naming.
 */
#include "fretboard/neck_cursor.h"

#include "music/pitch.h"

#include <algorithm>

namespace fretlore {

namespace {

// With no capo this is 0, the open string.
int lowestFret(const Scene& scene) { return scene.model.tuning().capo(); }

// The slot drawn above another: slot 1, the highest string, lies at the top unless the picture
// says otherwise.
bool lowerSlotDrawnAbove(const FretboardState& board, int fret)
{
    // When the two markers are at equal height, the lower-numbered slot counts as on top, so Up
    // decreases the slot.
    return board.geometry.at(board.firstSlot, fret).markerY <= board.geometry.at(board.lastSlot, fret).markerY;
}

// The note at a place, spelled as the markers spell it: sharp where the degree labels hold the sharp
// name, else flat where they hold that, else sharp.
Note noteAt(const Scene& scene, Cell cell)
{
    const std::string& sharp = scene.model.noteAt(cell.slot, cell.fret, Spelling::Sharp);
    const std::string& flat = scene.model.noteAt(cell.slot, cell.fret, Spelling::Flat);
    // For example, labels holding "Bb" but not "A#" give Bb; labels holding neither name give the
    // sharp spelling.
    const bool flatLabelled =
        !isLabelled(scene.display.degreeLabels, sharp) && isLabelled(scene.display.degreeLabels, flat);
    return Note::fromName(flatLabelled ? flat : sharp);
}

} // namespace

Cell startingCell(const Scene& scene)
{
    const FretboardState& board = scene.fretboard;
    // The midpoint rounds down: slots 1..6 start the cursor on slot 3.
    return {(board.firstSlot + board.lastSlot) / 2, lowestFret(scene)};
}

Cell stepCursor(const Scene& scene, Cell cell, CursorStep step)
{
    const FretboardState& board = scene.fretboard;
    // Up moves toward whichever end slot is drawn higher on screen, judged at the cursor's current
    // fret.
    const int above = lowerSlotDrawnAbove(board, cell.fret) ? -1 : 1;
    // When left-handed the frets run the other way on screen, so Right lowers the fret.
    const int right = board.leftHanded ? -1 : 1;
    switch (step) {
    case CursorStep::Up:
        cell.slot += above;
        break;
    case CursorStep::Down:
        cell.slot -= above;
        break;
    case CursorStep::Left:
        cell.fret -= right;
        break;
    case CursorStep::Right:
        cell.fret += right;
        break;
    case CursorStep::First:
        cell.fret = lowestFret(scene);
        break;
    case CursorStep::Last:
        cell.fret = board.fretCount;
        break;
    }
    cell.slot = std::clamp(cell.slot, board.firstSlot, board.lastSlot);
    // The upper bound is never below the lower one, which keeps std::clamp's precondition even
    // when the capo sits beyond fretCount.
    cell.fret = std::clamp(cell.fret, lowestFret(scene), std::max(lowestFret(scene), board.fretCount));
    return cell;
}

std::pair<int, int> cellClickPoint(const FretboardState& board, Cell cell)
{
    const GeometryRecord& r = board.geometry.at(cell.slot, cell.fret);
    // x is mirrored as kViewWidth - x, the same way as for markers, and y is shifted by
    // kViewOffset from board-picture coordinates to view coordinates.
    const int x = (r.hitLeft + r.hitRight) / 2;
    return {board.leftHanded ? kViewWidth - x : x, (r.hitTop + r.hitBottom) / 2 + kViewOffset};
}

std::string describePlace(const Scene& scene, Cell cell, bool picked)
{
    const DisplayState& display = scene.display;
    const Note note = noteAt(scene, cell);
    // The string is numbered from the board's first slot, so on a board whose slots start at 2,
    // slot 2 reads "string 1".
    std::string text = "string " + std::to_string(cell.slot - scene.fretboard.firstSlot + 1) + ", fret " +
                       std::to_string(cell.fret) + ", " + writeNote(note, display.naming);
    // The root is matched by pitch-class index, so its spelling does not matter.
    if (note.index() == noteIndex(scene.currentRoot))
        text += ", root";
    // A voicing item is checked before the mode. In SelectedNotes mode the caller's picked flag
    // decides, not the note list.
    if (const auto* voicing = std::get_if<Voicing>(&display.item)) {
        if (voicing->fret(cell.slot) == cell.fret)
            text += ", in the chord";
    } else if (display.mode == DisplayMode::SelectedNotes) {
        if (picked)
            text += ", picked";
    } else if (const auto* notes = std::get_if<NoteList>(&display.item)) {
        const bool in =
            std::any_of(notes->begin(), notes->end(), [&](const Note& n) { return n.samePitchClass(note); });
        // A note of the run counts only on a slot the string mask enables, which matches what the
        // scale drawing shows.
        if (in && slotEnabledByMask(display, scene.fretboard.type, cell.slot))
            text += display.mode == DisplayMode::Scales ? ", in the scale" : ", in the arpeggio";
    }
    return text;
}

std::string describeDisplay(const Scene& scene)
{
    const DisplayState& display = scene.display;
    if (const auto* voicing = std::get_if<Voicing>(&display.item)) {
        std::string frets;
        // Frets are listed from lastSlot down to firstSlot, so the lowest string comes first, as
        // in "chord x 3 2 0 1 0".
        for (int slot = scene.fretboard.lastSlot; slot >= scene.fretboard.firstSlot; --slot) {
            const auto fret = voicing->fret(slot);
            frets += (frets.empty() ? "" : " ") + (fret ? std::to_string(*fret) : std::string("x"));
        }
        return (display.mode == DisplayMode::Chord ? "chord " : "frets set ") + frets;
    }
    std::string notes;
    // The voicing branch has already returned, so the item holds a NoteList here.
    for (const Note& note : std::get<NoteList>(display.item))
        notes += (notes.empty() ? "" : ", ") + writeNote(note, display.naming);
    switch (display.mode) {
    case DisplayMode::Scales:
        return "scale " + notes;
    case DisplayMode::Arpeggios:
        return "arpeggio " + notes;
    // An empty note list reads "nothing picked".
    default:
        return notes.empty() ? std::string("nothing picked") : "picked " + notes;
    }
}

} // namespace fretlore
