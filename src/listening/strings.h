#pragma once
// Heard notes on the neck: which string a tuner is tuning, and where a note from a MIDI device is
// played. Both take what a string sounds from the neck's one rule, capo included.

#include "fretboard/neck.h"

#include <optional>

namespace fretlore::listening {

// The note number (MIDI's, 40 the low E of a guitar) that a place on the neck sounds in the room.
// The neck writes a bass an octave above where it sounds, as bass music is written: its low E is
// heard as 28 (41.2 Hz). Throws as Neck::soundAt does.
int soundedNumber(const Neck& neck, int slot, int fret);

struct StringTarget {
    int slot = 1;
    int number = 0;   // what the string sounds at the capo (open without one)
    double cents = 0; // of the heard frequency from it
};

// The string of the neck, sounded at the capo, nearest in cents to hz; ties go to the lower string.
// Throws std::out_of_range as nearestNote does.
StringTarget nearestString(const Neck& neck, double hz, double a4);

struct Place {
    int slot = 1;
    int fret = 0;
    bool operator==(const Place&) const = default;
};

// Where a MIDI note is played. On channel k (1-based) of a neck with at least k strings, string k
// when it can play the note: a MIDI guitar sends each string on its own channel, 1 the highest.
// Otherwise the lowest fret that plays it (at or above the capo), the lower string on a tie; none
// when the neck cannot play it at all.
std::optional<Place> placeOfMidiNote(const Neck& neck, int channel, int number);

} // namespace fretlore::listening
