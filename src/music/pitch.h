#pragma once
// Note names, degree names and the interval arithmetic that spells every note the program shows.
//
// A note name carries its accidental before the letter ("#C", "bD"); a note index runs 1..12 from C,
// 0 meaning "not a note name". Degrees are spelled through the 96-row spelling table, so plain and
// "#" degrees come out sharp and "b" degrees flat, whatever the key.

#include "music/note.h"
#include "music/text.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

namespace pitch {

inline constexpr std::array<std::string_view, 12> kSharpNames = {"C",  "#C", "D",  "#D", "E",  "F",
                                                                 "#F", "G",  "#G", "A",  "#A", "B"};
inline constexpr std::array<std::string_view, 12> kFlatNames = {"C",  "bD", "D",  "bE", "E",  "F",
                                                                "bG", "G",  "bA", "A",  "bB", "B"};
// Column headings of the scale finder.
inline constexpr std::array<std::string_view, 12> kCombinedNames = {"C",     "#C bD", "D",     "#D bE", "E",     "F",
                                                                    "#F bG", "G",     "#G bA", "A",     "#A bB", "B"};
// Position n = n - 1 semitones above the root.
inline constexpr std::array<std::string_view, 12> kChromaticDegrees = {"1",  "b2", "2",  "b3", "3",  "4",
                                                                       "b5", "5",  "b6", "6",  "b7", "7"};
inline constexpr std::array<std::string_view, 24> kOrdinals = {
    "1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",  "8th",  "9th",  "10th", "11th", "12th",
    "13th", "14th", "15th", "16th", "17th", "18th", "19th", "20th", "21st", "22nd", "23rd", "24th"};

// Cell order of the degree label pictures: "1".."13", "b1".."b13", "#1".."#13".
const std::array<std::string, 39>& degreeLabelOrder();

// 1-based lookups into the name tables; throw std::out_of_range outside 1..12.
std::string_view sharpName(int index);
std::string_view flatName(int index);
std::string_view combinedName(int index);
std::string_view chromaticDegree(int index);
std::string_view ordinal(int index);

// The name tables repeated: two octaves (entries 0..23) and four octaves (entries 0..47).
// The note k semitones above the note with index a is entry a - 1 + k. Throw std::out_of_range
// outside their range.
std::string_view twoOctaveSharp(int entry);
std::string_view twoOctaveFlat(int entry);
std::string_view fourOctaveSharp(int entry);
std::string_view fourOctaveFlat(int entry);

struct SpellingRow {
    std::string_view degree;
    std::string_view note;
};

// The 96 rows of (degree, note above C); eight blocks of 12, each block's second half repeating its first.
const std::array<SpellingRow, 96>& spellingTable();

} // namespace pitch

// 1..12 for a note name in either spelling, 0 for anything else (case-sensitive).
int noteIndex(std::string_view name);

bool isNoteName(std::string_view name);

// The same pitch class in sharp spelling when sign is "#", in flat spelling for any other sign.
// Throws std::out_of_range when name is not a note name.
std::string respell(std::string_view name, std::string_view sign);

// True when the spelling table knows the degree token.
bool isKnownDegree(std::string_view degree);

// The note of a degree above a sharp-spelled root. Throws std::out_of_range for an unknown degree or
// a root that is not in sharp spelling.
std::string spellDegree(std::string_view degree, std::string_view sharpRoot);

// The formula's degrees spelled on the root, in order; tokens the spelling table lacks are skipped.
TextList spellFormula(std::string_view formula, std::string_view sharpRoot);

// Spelling by key. A chord or scale is written from its root with one letter per degree ("b7" on Bb
// is A flat, not G sharp). The root takes the spelling that reads best: of its sharp and flat names the
// one whose notes carry fewer accidentals (a double one, or E#, B#, Cb, Fb, counting extra); on a tie
// the root keeps the spelling it came in. So Bb7 = Bb D F Ab, F#m = F# A C#, Gbmaj7 = Gb Bb Db F.
SpelledNote keyRoot(std::string_view formula, const Note& root);
// The formula's degrees spelled from that root; tokens the spelling table lacks are skipped, as
// spellFormula skips them.
std::vector<SpelledNote> spellFormulaByKey(std::string_view formula, const Note& root);

// The formula's notes as a naming writes them: the program's spelling (spellFormula) respelled
// letter first for "letter", by key for the namings that spell by key.
TextList nameFormula(std::string_view formula, const Note& root, NoteNaming naming);
// The root as a chord or scale name written in that naming carries it ("Bb" in "Bb7").
std::string nameRoot(std::string_view formula, const Note& root, NoteNaming naming);

// A sounding note named inside a chord or scale: spelled by key it takes the letter of its degree in
// the formula; in the other namings, and for a note outside the formula, it is written alone.
std::string nameInFormula(const Note& note, std::string_view formula, const Note& root, NoteNaming naming);

// A degree and the note it has on the current root.
struct DegreeNote {
    std::string degree;
    std::string note;
    bool operator==(const DegreeNote&) const = default;
};

// Labels markers with degrees; one pair per formula token, unknown tokens with an empty note.
using DegreeLabelSet = std::vector<DegreeNote>;

DegreeLabelSet makeDegreeLabelSet(std::string_view formula, std::string_view sharpRoot);
// The same for a naming: spelled by key, each degree's note takes the sign its letter gives ("b7" of
// Bb is "bA", "4" of Bb is "bE"), where the program's names can write it; the markers and keys labelled
// from the set then read as the key does.
DegreeLabelSet makeDegreeLabelSet(std::string_view formula, std::string_view sharpRoot, NoteNaming naming);
// The notes of a formula on a root, each in the spelling the set above gives it.
NoteList keyedNotes(std::string_view formula, std::string_view sharpRoot, NoteNaming naming);

// Spelling-sensitive: "#A" is not labelled when the set holds "bB".
bool isLabelled(const DegreeLabelSet& set, std::string_view note);

// Distances between the listed notes rising from the root up to the root an octave higher,
// each followed by a comma: "C,E,G" on "C" gives "4,3,5,".
std::string successiveHalfSteps(std::string_view noteList, std::string_view root);

// "4,3,5," gives "1,3,5,1".
std::string halfStepsToDegrees(std::string_view steps);

// The chromatic positions 1..12 above the root that the list contains: "C,E,G" on "C" gives "1,5,8,".
std::string intervalKey(std::string_view noteList, std::string_view root);

} // namespace fretlore
