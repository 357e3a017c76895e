#pragma once
// What the fretboard view shows and how: the recorded display, the dot style, the string mask and
// fret range of the scale drawing, the picks of the finders, and the current fretboard with its
// geometry and view options. Plain data plus the rules that need no pixels, so that the window,
// the command line and the tests share them.

#include "fretboard/geometry.h"
#include "fretboard/marker_look.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/pitch.h"
#include "music/note.h"
#include "music/text.h"
#include "music/voicing.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fretlore {

// The fretboard view: the board picture sits kViewOffset rows down, the rows above stay black.
inline constexpr int kViewWidth = 790;
inline constexpr int kViewHeight = 160;
inline constexpr int kViewOffset = 30;
inline constexpr int kBoardRows = 130;
inline constexpr int kMarkerPixels = 20;
// Frets the mouse and the drawing look at.
inline constexpr int kMaxDrawnFret = 24;


enum class DotStyle { Dots = 0, Notes = 1, Degrees = 2 };

// What a redraw repeats.
enum class DisplayMode {
    Chord,         // a voicing line of a chord page
    FinderChord,   // the frets set on Find Chord
    Arpeggios,     // the notes of an arpeggio
    Scales,        // the notes of a scale
    SelectedNotes, // the positions picked on Find Scale
};

// A voicing line (a chord page or Find Chord) rather than a list of notes.
constexpr bool showsVoicing(DisplayMode mode) { return mode == DisplayMode::Chord || mode == DisplayMode::FinderChord; }
// A scale's or an arpeggio's notes, drawn all over the board.
constexpr bool showsNoteRun(DisplayMode mode) { return mode == DisplayMode::Scales || mode == DisplayMode::Arpeggios; }

// "dots", "notes", "degrees".
std::string_view dotStyleName(DotStyle style);
std::optional<DotStyle> dotStyleFromName(std::string_view name);
// dots -> notes -> degrees -> dots.
DotStyle nextDotStyle(DotStyle style);

struct Cell {
    int slot = 0;
    int fret = 0;
    bool operator==(const Cell&) const = default;
};

using PickFlags = std::array<std::array<bool, kNotePositions>, kSlotCount>;

inline constexpr int kKeyCount = 72;
inline constexpr int kKeyTop = 12;
// A flag for each key of the strip, lowest first.
using KeySet = std::array<bool, kKeyCount>;

// What a redraw repeats: a voicing (a chord page's, or Find Chord's frets, which name all seven
// strings) or the notes of a scale, an arpeggio or the picks.
using DisplayItem = std::variant<Voicing, NoteList>;

// What the fretboard shows before anything is chosen: seven strings, none played.
inline const Voicing kEmptyDisplayItem = Voicing::fromFrets({-1, -1, -1, -1, -1, -1, -1});

// One place of a scale position: its finger (0 for an open string), and whether that finger
// stretches a fret beyond the hand.
struct PositionMark {
    int slot = 0;
    int fret = 0;
    int finger = 0;
    bool stretch = false;
    bool operator==(const PositionMark&) const = default;
};

// The places of the one scale position a note run shows: the run's other dots are hidden, or faint
// when dimOthers is set, and in "dots" style the position's dots carry their fingers. Only the
// display mode named here uses them; no marks leave the whole neck as it was.
struct PositionMarks {
    DisplayMode mode = DisplayMode::Scales;
    std::vector<PositionMark> marks;
    bool dimOthers = false;

    bool empty() const { return marks.empty(); }
    const PositionMark* find(int slot, int fret) const
    {
        for (const auto& mark : marks)
            if (mark.slot == slot && mark.fret == fret)
                return &mark;
        return nullptr;
    }
    bool operator==(const PositionMarks&) const = default;
};

struct DisplayState {
    // What a redraw repeats, and its voicing or notes.
    DisplayMode mode = DisplayMode::Chord;
    DisplayItem item = kEmptyDisplayItem;

    DotStyle dotStyle = DotStyle::Dots;
    DegreeLabelSet degreeLabels;
    // How the note markers, the hover marker and the key names write a note.
    NoteNaming naming = NoteNaming::Program;
    MarkerLook markerLook = MarkerLook::Shaded;

    // Position d switches the instrument's string d for the scale drawing ('1' on, '0' off).
    std::string stringMask = "1111111";
    int rangeStart = 0;
    int rangeEnd = 22;

    // The keys of the strip pressed by the last drawing that pressed any (a redraw keeps them).
    KeySet pressedKeys{};

    // A scale position in place of the whole neck.
    PositionMarks position;
};

// What clicks on the finder page have set. The window keeps it; a drawing sees only what the
// controller draws from it.
struct FinderPicks {
    // Find Chord: a fret per slot, -1 for none.
    std::array<int, kSlotCount> finderFrets{-1, -1, -1, -1, -1, -1, -1};
    // Find Scale: picked positions and their flat-spelled notes, sorted, each once.
    PickFlags pickFlags{};
    TextList pickedNotes;
    // On the finder page: true while Find Scale's result grids are shown, false for Find Chord.
    bool findScaleShown = false;
    // Find Scale draws the picked notes all over the board, faint, besides the picks.
    bool autoFillNotes = false;
};

// The mouse over the fretboard view: what the window remembers between events; nothing drawn
// depends on it except through what the events change.
struct MouseState {
    // From press to release on the Scales and Arpeggios pages.
    bool mouseDown = false;
    int pressFret = 0;
    int dragFret = 0;
    // The cell under the last mouse move; nullopt inside for "no position", outer nullopt before any move.
    std::optional<std::optional<Cell>> lastHoverCell;
    // Set while the hover label spells an open string as the tuning writes it.
    bool tuningSpelling = false;
};

struct FretboardState {
    int type = 0;
    int firstSlot = 1;
    int lastSlot = 6;
    int fretCount = 22;
    Geometry geometry;
    bool leftHanded = false;
    bool keyboardShown = true;
    bool keyNames = false;
    bool fretNumbers = true;
    // The catalogue row of the current tuning (Standard at start-up).
    int tuningRow = kGuitarRun.first;
};

// --- display records ------------------------------------------------------------------------

// Sets mode and item.
void recordDisplay(DisplayState& display, DisplayMode mode, DisplayItem item);

// The item as text: a chord page's voicing line ("x 3 2 0 1 0 "), Find Chord's fret list
// ("x,x,3,2,0,1,0,") or the note list ("C,E,G").
std::string displayItemText(const DisplayState& display);
// The voicing shown; throws std::invalid_argument when the display shows notes.
const Voicing& shownVoicing(const DisplayState& display);
// The notes shown; throws std::invalid_argument when the display shows a voicing.
const NoteList& shownNotes(const DisplayState& display);

// Orders the two frets; equal frets leave the range unchanged.
void setFretRange(DisplayState& display, int a, int b);

// Find Chord's frets as a seven-string voicing; its fret list reads "x,x,3,2,0,1,0,".
Voicing finderVoicing(const FinderPicks& picks);

// Switches position d (1..7) of the string mask; throws std::out_of_range outside.
void toggleMaskPosition(DisplayState& display, int d);

// The mask position that switches a slot: the slot itself, two less on the two bass types.
int maskPositionOfSlot(int fretboardType, int slot);
// False when the scale drawing skips the slot because its string is switched off.
bool slotEnabledByMask(const DisplayState& display, int fretboardType, int slot);

// Empties the picked-note list and all pick flags.
void clearPicks(FinderPicks& picks);
// Rebuilds the picked-note list from the pick flags: flat notes of slots 1..7, positions 0..48.
void rebuildPickedNotes(FinderPicks& picks, const FretboardModel& model);

// The degree-label set of notes drawn on the fretboard, measured from the root: "1", the degree of
// every pitch class in rising order, and one more "1" when the root itself is drawn.
DegreeLabelSet labelDrawnNotes(std::string_view noteList, std::string_view root);

// 1..39 for the cell of the note's degree (the first pair whose note is the same pitch class in
// either spelling), 0 when the set has none or its degree has no picture.
int degreeCellOf(const DegreeLabelSet& labels, std::string_view note);
// The degree of that pair, or an empty text.
std::string degreeOf(const DegreeLabelSet& labels, std::string_view note);

// Open strings named as the tuning writes them: sharp when the tuning holds the sharp name.
std::string spellAsTuned(const Tuning& tuning, std::string_view note);

// After a change of tuning: the picked-note list is read again from the pick flags, and a shown
// voicing or pick is labelled by the notes it now sounds (its frets stay). Scales and arpeggios
// keep their notes.
void followTuning(DisplayState& display, FinderPicks& picks, const FretboardModel& model, std::string_view root);

// --- geometry in view coordinates -------------------------------------------------------------

struct ViewPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ViewPoint&) const = default;
};

// Top-left corner of the marker of (slot, fret) in view coordinates, mirrored when left-handed.
// Throws std::out_of_range outside slots 1..7, frets 0..50.
ViewPoint markerPoint(const FretboardState& board, int slot, int fret);
// Where fret number f is written (top-left of its text) in view coordinates.
ViewPoint fretNumberPoint(const FretboardState& board, int fret);

// The position under a point in board-picture coordinates (view y minus the offset): the last hit
// record of slots 1..7, frets 0..24; none when it lies on a slot the instrument does not have.
std::optional<Cell> hitTest(const FretboardState& board, int x, int y);

// --- keyboard strip ---------------------------------------------------------------------------

// Key of a note in an octave, -1 for "x" or a note outside octaves 0..5.
int keyIndex(std::string_view note, int octave);
// Left edge of key k (0..71) on the strip; throws std::out_of_range outside.
int keyLeft(int key);

} // namespace fretlore
