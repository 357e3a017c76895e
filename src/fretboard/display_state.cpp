/*
 * Holds the fretboard's display state and the helpers around it. These cover which item, a note
 * list or a voicing, is shown in which mode; the fret range and string mask; the finder's picked
 * notes rebuilt from pick flags; and degree labels for drawn notes. Other helpers turn geometry
 * records into view pixels for markers, fret numbers and hit tests, mirroring them for left-handed
 * boards, and give keyboard key positions. followTuning refreshes the picked notes and labels
 * after the model has changed.
 */
#include "fretboard/display_state.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace fretlore {

namespace {

// The index order must match the DotStyle values, because dotStyleName, dotStyleFromName and
// nextDotStyle all convert between the two by index.
constexpr std::array<std::string_view, 3> kDotStyleNames = {"dots", "notes", "degrees"};

// Left edges of the twelve keys of an octave, by note index, and the width of an octave.
constexpr std::array<int, 12> kKeyOffsets = {1, 11, 20, 34, 39, 57, 67, 76, 87, 95, 109, 114};
constexpr int kOctaveWidth = 131;

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    // Characters go through unsigned char before tolower, since tolower on a negative char value
    // is undefined.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    // Two texts are equal when neither sorts before the other, which keeps this consistent with
    // the sort order used in rebuildPickedNotes.
    return !lessIgnoringCase(a, b) && !lessIgnoringCase(b, a);
}

} // namespace

// at() throws std::out_of_range for a style value outside 0..2.
std::string_view dotStyleName(DotStyle style) { return kDotStyleNames.at(static_cast<std::size_t>(style)); }

std::optional<DotStyle> dotStyleFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kDotStyleNames.size(); ++i)
        if (kDotStyleNames[i] == name)
            return static_cast<DotStyle>(i);
    return std::nullopt;
}

// Cycles dots to notes to degrees and back to dots.
DotStyle nextDotStyle(DotStyle style) { return static_cast<DotStyle>((static_cast<int>(style) + 1) % 3); }

void recordDisplay(DisplayState& display, DisplayMode mode, DisplayItem item)
{
    display.mode = mode;
    display.item = std::move(item);
}

std::string displayItemText(const DisplayState& display)
{
    if (const auto* notes = std::get_if<NoteList>(&display.item))
        return noteListText(*notes);
    const Voicing& voicing = std::get<Voicing>(display.item);
    return display.mode == DisplayMode::FinderChord ? voicing.fretList() : voicing.line();
}

const Voicing& shownVoicing(const DisplayState& display)
{
    if (const auto* voicing = std::get_if<Voicing>(&display.item))
        return *voicing;
    throw std::invalid_argument("the fretboard shows notes, not a voicing");
}

const NoteList& shownNotes(const DisplayState& display)
{
    if (const auto* notes = std::get_if<NoteList>(&display.item))
        return *notes;
    throw std::invalid_argument("the fretboard shows a voicing, not notes");
}

void setFretRange(DisplayState& display, int a, int b)
{
    // Equal ends leave the stored range unchanged; otherwise the lower end is stored first, so (7,
    // 3) gives 3..7.
    if (a < b) {
        display.rangeStart = a;
        display.rangeEnd = b;
    } else if (b < a) {
        display.rangeStart = b;
        display.rangeEnd = a;
    }
}

Voicing finderVoicing(const FinderPicks& picks) { return Voicing::fromFrets(picks.finderFrets); }

void toggleMaskPosition(DisplayState& display, int d)
{
    if (d < 1 || d > kSlotCount)
        throw std::out_of_range("string mask position " + std::to_string(d) + " outside 1..7");
    char& c = display.stringMask.at(static_cast<std::size_t>(d - 1));
    // Any character other than '1' becomes '1'.
    c = c == '1' ? '0' : '1';
}

int maskPositionOfSlot(int fretboardType, int slot)
{
    // On a bass type the mask is read two places lower: slot 3 maps to mask position 1.
    return fretlore::fretboardType(fretboardType).isBass() ? slot - 2 : slot;
}

bool slotEnabledByMask(const DisplayState& display, int fretboardType, int slot)
{
    const int d = maskPositionOfSlot(fretboardType, slot);
    // Only '0' disables a slot; any other character leaves it enabled.
    return display.stringMask.at(static_cast<std::size_t>(d - 1)) != '0';
}

void clearPicks(FinderPicks& picks)
{
    picks.pickedNotes.clear();
    for (auto& row : picks.pickFlags)
        row.fill(false);
}

void rebuildPickedNotes(FinderPicks& picks, const FretboardModel& model)
{
    TextList notes;
    for (int slot = 1; slot <= kSlotCount; ++slot)
        for (int p = 0; p < kNotePositions; ++p)
            if (picks.pickFlags[static_cast<std::size_t>(slot - 1)][static_cast<std::size_t>(p)])
                notes.push_back(model.noteAt(slot, p, Spelling::Flat));
    // Every note was fetched with flat spelling, so equal pitch classes give the same text; the
    // sort brings them together and unique keeps one of each.
    std::stable_sort(notes.begin(), notes.end(), lessIgnoringCase);
    notes.erase(std::unique(notes.begin(), notes.end(), equalIgnoringCase), notes.end());
    picks.pickedNotes = std::move(notes);
}

DegreeLabelSet labelDrawnNotes(std::string_view noteList, std::string_view root)
{
    // The half-steps of each note above the root become degrees, which are then paired with the
    // notes.
    return makeDegreeLabelSet(halfStepsToDegrees(successiveHalfSteps(noteList, root)), root);
}

int degreeCellOf(const DegreeLabelSet& labels, std::string_view note)
{
    // Text that is not a note name gets cell 0, the same as a note with no label.
    if (!isNoteName(note))
        return 0;
    const std::string sharp = respell(note, "#");
    const std::string flat = respell(note, "b");
    for (const auto& pair : labels) {
        // A label matches whichever spelling it was stored in, so both respellings are tried.
        if (pair.note != sharp && pair.note != flat)
            continue;
        const auto& order = pitch::degreeLabelOrder();
        const auto it = std::find(order.begin(), order.end(), pair.degree);
        // The cell is the 1-based position of the degree in degreeLabelOrder; 0 means the degree
        // is not in that order.
        return it == order.end() ? 0 : static_cast<int>(it - order.begin()) + 1;
    }
    return 0;
}

std::string degreeOf(const DegreeLabelSet& labels, std::string_view note)
{
    if (!isNoteName(note))
        return {};
    const std::string sharp = respell(note, "#");
    const std::string flat = respell(note, "b");
    for (const auto& pair : labels)
        if (pair.note == sharp || pair.note == flat)
            return pair.degree;
    return {};
}

std::string spellAsTuned(const Tuning& tuning, std::string_view note)
{
    // A muted-string "x" passes through without respelling.
    if (note == "x")
        return "x";
    const std::string sharp = respell(note, "#");
    // The sharp spelling wins when the tuning writes it; otherwise the flat one is used.
    return tuning.writes(sharp) ? sharp : respell(note, "b");
}

void followTuning(DisplayState& display, FinderPicks& picks, const FretboardModel& model, std::string_view root)
{
    // Picks are rebuilt first because the SelectedNotes case draws its notes from them.
    rebuildPickedNotes(picks, model);
    switch (display.mode) {
    case DisplayMode::SelectedNotes: {
        const std::string picked = join(picks.pickedNotes);
        display.item = parseNoteList(picked);
        display.degreeLabels = labelDrawnNotes(picked, root);
        break;
    }
    case DisplayMode::Chord:
    case DisplayMode::FinderChord:
        // shownVoicing throws std::invalid_argument if these modes hold a note list instead of a
        // voicing.
        display.degreeLabels = labelDrawnNotes(join(model.voicingNotes(shownVoicing(display))), root);
        break;
    case DisplayMode::Arpeggios:
    case DisplayMode::Scales:
        break;
    }
}

ViewPoint markerPoint(const FretboardState& board, int slot, int fret)
{
    const GeometryRecord& r = board.geometry.at(slot, fret);
    // Mirroring subtracts the marker width as well, so the marker's right edge lands where its
    // left edge was.
    const int x = board.leftHanded ? kViewWidth - r.markerX - kMarkerPixels : r.markerX;
    return {x, r.markerY + kViewOffset};
}

ViewPoint fretNumberPoint(const FretboardState& board, int fret)
{
    const GeometryRecord& top = board.geometry.at(1, fret);
    const int middle = (top.hitLeft + top.hitRight) / 2;
    // The number is centred over slot 1's hit rectangle and placed 18 pixels above the first shown
    // slot's hit band.
    const int x = board.leftHanded ? kViewWidth - 5 - middle : middle - 5;
    const int y = board.geometry.at(board.firstSlot, fret).hitTop + kViewOffset - 18;
    return {x, y};
}

std::optional<Cell> hitTest(const FretboardState& board, int x, int y)
{
    std::optional<Cell> hit;
    // Every slot and fret is scanned and a later match overwrites an earlier one, so where
    // rectangles overlap the last one wins. The bounds are strict, so points on an edge miss.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        for (int fret = 0; fret <= kMaxDrawnFret; ++fret) {
            const GeometryRecord& r = board.geometry.at(slot, fret);
            const bool inX = board.leftHanded ? (kViewWidth - r.hitRight < x && x < kViewWidth - r.hitLeft)
                                              : (r.hitLeft < x && x < r.hitRight);
            if (inX && r.hitTop < y && y < r.hitBottom)
                hit = Cell{slot, fret};
        }
    }
    // A hit on a slot outside the shown range yields nothing, even if an earlier shown slot also
    // matched.
    if (hit && (hit->slot < board.firstSlot || hit->slot > board.lastSlot))
        return std::nullopt;
    return hit;
}

int keyIndex(std::string_view note, int octave)
{
    const int index = noteIndex(note);
    if (index == 0)
        return -1;
    // Example: octave 2 and note index 3 give key 12 * 2 + 3 - 1 = 26.
    const int key = 12 * octave + index - 1;
    return key >= 0 && key < kKeyCount ? key : -1;
}

int keyLeft(int key)
{
    if (key < 0 || key >= kKeyCount)
        throw std::out_of_range("key " + std::to_string(key) + " outside 0..71");
    // Example: key 26 gives 131 * 2 + kKeyOffsets[2] = 262 + 20 = 282.
    return kOctaveWidth * (key / 12) + kKeyOffsets[static_cast<std::size_t>(key % 12)];
}

} // namespace fretlore
