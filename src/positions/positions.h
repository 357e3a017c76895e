#pragma once
// Scale positions made by rule for any note set, tuning, string count and capo: the notes a hand
// plays in one place of the neck, with the finger of each.
//
// Two systems:
// - N notes per string: position k starts on the k-th note of the scale (counted up from the root)
//   at its lowest fret on the lowest string, at or above the capo, and walks up the scale giving
//   every string exactly N consecutive notes. N is 3 for sets of six or more notes, 2 for smaller
//   ones (the five pentatonic boxes). When such a walk would need a fret behind the capo, the
//   position starts an octave higher instead; only where no octave fits the board does a string keep
//   fewer notes (the position is then not complete).
// - CAGED (six-string standard tuning, with any capo; the set must hold a major or minor triad on the
//   root): the five open chord shapes of that triad moved up the neck, each with the scale notes in a
//   four-fret window around it and one-fret stretches where a scale step would otherwise be skipped
//   between two strings.
//
// Numbering: "root" numbers the N-notes-per-string positions by the degree they start on (position
// 1 starts on the root) and the CAGED ones by the word (C 1, A 2, G 3, E 4, D 5); "neck" numbers them
// from the lowest on the neck up.

#include "fretboard/display_state.h"
#include "fretboard/neck.h"
#include "music/note.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

enum class PositionSystem { ThreePerString, TwoPerString, Caged };
enum class PositionNumbering { Root, Neck };

// "3nps", "2nps", "caged" and back; nullopt for another text.
std::optional<PositionSystem> parsePositionSystem(std::string_view text);
std::string_view positionSystemWord(PositionSystem system);
// "3 notes per string", "2 notes per string", "CAGED".
std::string_view positionSystemName(PositionSystem system);
std::optional<PositionNumbering> parsePositionNumbering(std::string_view text);

// The notes a position draws from: a root and the semitones above it (0 first, rising, no repeats).
class PositionScale {
public:
    // The first note is the root; repeats of a pitch class count once. Throws std::invalid_argument
    // for an empty list.
    explicit PositionScale(const NoteList& notes);

    const Note& root() const { return root_; }
    const std::vector<int>& steps() const { return steps_; }
    // The notes as given, in the order of steps().
    const NoteList& notes() const { return notes_; }
    int size() const { return static_cast<int>(steps_.size()); }
    bool contains(int noteIndex) const;
    // 0 for the root, 1 for the next note up, ...; -1 for a note outside the set.
    int degreeOf(int noteIndex) const;

private:
    Note root_;
    std::vector<int> steps_;
    NoteList notes_;
};

// A scale of the catalogue spelled on a sharp-spelled root. Throws std::invalid_argument for an
// unknown name.
PositionScale catalogueScale(std::string_view scaleName, std::string_view sharpRoot);

struct PositionNote {
    int slot = 0;
    int fret = 0;
    // 0 for an open string (or the capo's fret), else 1 (index) to 4 (little finger).
    int finger = 0;
    // The finger reaches one fret beyond the hand's four.
    bool stretch = false;
    // 0 for the root, 1 for the next note of the set up, ...
    int degree = 0;
    Sounding sound;
};

struct PositionString {
    int slot = 0;
    std::vector<PositionNote> notes; // fret order
};

enum class CagedShape { C, A, G, E, D };
// "C" .. "D".
std::string_view cagedShapeLetter(CagedShape shape);

struct ScalePosition {
    PositionSystem system = PositionSystem::ThreePerString;
    int number = 1;          // in the numbering asked for
    int startDegree = 0;     // N notes per string: the degree the position starts on
    Note startNote;          // and its note
    CagedShape shape = CagedShape::C; // CAGED only
    int lowestFret = 0;
    int highestFret = 0;
    // Every string of the neck, lowest first.
    std::vector<PositionString> strings;
    // N notes per string: every string got its N notes.
    bool complete = true;

    // The notes string by string, lowest first: rising in pitch.
    std::vector<PositionNote> ascending() const;
    // "position 1 (starts on G)" or "position 4 (E shape)".
    std::string title() const;
};

// Why the system cannot place this set on this neck; nullopt when it can.
std::optional<std::string> positionsUnavailable(PositionSystem system, const PositionScale& scale, const Neck& neck);

// The N-notes-per-string system that fits the set's size: 3 from six notes, else 2.
PositionSystem notesPerStringSystem(const PositionScale& scale);

// All positions of the system, in the order of their numbers. Throws std::invalid_argument with the
// reason when the system does not apply.
std::vector<ScalePosition> scalePositions(const PositionScale& scale, const Neck& neck, PositionSystem system,
                                          PositionNumbering numbering = PositionNumbering::Root);

// The position's places, in pitch order, as the fretboard marks them for a display mode.
PositionMarks positionMarks(const ScalePosition& position, DisplayMode mode, bool dimOthers);

// "3 notes per string 2", "CAGED 4 (E shape)": how the position choice names a position.
std::string positionChoiceText(const ScalePosition& position);

// String number as the player counts it: 1 the highest string of the instrument.
int stringNumber(const Neck& neck, int slot);

} // namespace fretlore
