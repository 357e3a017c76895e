#pragma once
// A heard frequency as a note: the nearest equal-tempered note to a reference A4 and the deviation
// from it in cents. Note numbers are MIDI's (69 is A4, 40 the low E of a guitar); names carry the
// octave in scientific numbering ("E2" is 82.41 Hz at A4 = 440 Hz), the note in the program's
// sharp spelling ("#F2").

#include "music/note.h"

#include <string>

namespace fretlore::listening {

// The range the detector listens in: a five-string bass's low B to the 24th fret of the high E.
inline constexpr double kLowestHz = 30.0;
inline constexpr double kHighestHz = 1400.0;

inline constexpr double kDefaultA4 = 440.0;
inline constexpr double kLowestA4 = 415.0;
inline constexpr double kHighestA4 = 466.0;

struct HeardNote {
    int number = 69;
    double cents = 0; // -50..+50 from that note

    bool operator==(const HeardNote&) const = default;
};

// Throws std::out_of_range for a reference outside 415..466 Hz or a frequency that is not positive.
HeardNote nearestNote(double hz, double a4 = kDefaultA4);
// The frequency of a note number, or of a number and a fraction of a semitone.
double frequencyOf(double number, double a4 = kDefaultA4);
// The signed deviation of hz from the note, in cents (any size).
double centsFrom(double hz, double number, double a4 = kDefaultA4);
// "E2", "#F3"; any note number 0..127 (octave -1 is written "-1"). In another naming the note is
// written so, its octave after it ("F#3", "Fis3", "Fa#3").
std::string noteName(int number, NoteNaming naming = NoteNaming::Program);

} // namespace fretlore::listening
