#pragma once
// A progression the player keeps: its chords and every choice made about them, as a small text file
// a person can read and edit. One "name: value" line each, in this order; a line starting with "#"
// and an empty line say nothing; a name it does not know is passed over, so that a file from a later
// version still opens.
//
//   # Fretlore progression
//   title: Autumn sketch
//   chords: | Dm7 G7 | Cmaj7 | % |   (one "chords:" line for each line of the chords)
//   metre: 4/4
//   family: drop2
//   strings: 1-4            (or "all")
//   frets: 5-8              (or "any")
//   top voice: step         (or "free")
//   capo: auto              (or 0..12)
//   transpose: 0            (or "key: D" in its place)
//   tempo: 90
//   pattern: strum          (or "arpeggio")
//   count-in: yes
//   pin: 3 x x 5 5 5 7      (chord 3 held at that voicing; one line per pin)

#include "progressions/performance.h"
#include "progressions/planner.h"
#include "progressions/progression.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace fretlore {

struct ProgressionDocument {
    std::string title;
    std::string chords;
    Metre metre = Metre::FourFour;
    ProgressionSettings settings;
    PerformanceSettings performance;

    bool operator==(const ProgressionDocument& other) const;
};

class ProgressionFileError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

std::string writeProgressionFile(const ProgressionDocument& document);
// Throws ProgressionFileError naming the line for a value it cannot read.
ProgressionDocument readProgressionFile(std::string_view text);

} // namespace fretlore
