#pragma once
// The 57 tunings of the Options page: name, category and open strings, lowest string first.
//
// Rows are told apart by their position only: names ("Open C", "Bass 4") and note lists repeat.
// The fretboard types choose runs of consecutive rows, so the stored order is part of the content.

#include <array>
#include <string>
#include <string_view>

namespace fretlore {

struct TuningPreset {
    std::string_view name;     // "Drop D"
    std::string_view category; // "drop"; the bass categories end with one blank ("bass 4 ")
    std::string_view notes;    // "D,A,D,G,B,E": open strings, lowest first, accidental before the letter
};

inline constexpr int kTuningCount = 57;

// A run of consecutive catalogue rows, first to last inclusive.
struct TuningRun {
    int first;
    int last;
    constexpr int count() const { return last - first + 1; }
    constexpr bool contains(int row) const { return row >= first && row <= last; }
};

// The runs the fretboard types list: the guitar run holds the six-string bass tunings, the
// seven-string run the seven-string bass tunings.
inline constexpr TuningRun kSevenStringRun{0, 5};
inline constexpr TuningRun kFourStringBassRun{6, 9};
inline constexpr TuningRun kFiveStringBassRun{10, 13};
inline constexpr TuningRun kGuitarRun{14, 56};

const std::array<TuningPreset, kTuningCount>& tunings();

// Throws std::out_of_range outside 0..56.
const TuningPreset& tuningAt(int row);

// The category without its trailing blank.
std::string_view trimmedCategory(const TuningPreset& tuning);

// The tuning string of a note list written lowest string first: reversed so that the highest string
// comes first, and padded to seven entries with "x" for the slots the instrument lacks (four strings
// sit in slots 3 to 6, five in 3 to 7, six in 1 to 6). Spelling is kept as written. Throws
// std::out_of_range for fewer than four or more than seven notes.
std::string tuningString(std::string_view lowestFirstNotes);

// The tuning string of a catalogue row; throws std::out_of_range outside 0..56.
std::string tuningStringOfRow(int row);

} // namespace fretlore
