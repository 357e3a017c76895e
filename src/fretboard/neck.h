#pragma once
// The neck a player holds: a fretboard type and a tuning with its capo, as one value. It carries the
// one rule of what a string sounds at a fret, which frets can be played and which strings exist;
// every part that asks such a question asks the neck.
//
// Fret numbers are absolute: with a capo at 3 the capo's fret is fret 3, and frets 0 to 2 lie behind
// it. Behind the capo nothing is played; a string pressed there still sounds the capo's fret.

#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/note.h"
#include "music/tuning.h"

namespace fretlore {

// What sounds at one place: pitch class 1..12 from C, and the octave in the program's numbering (the
// open low E of a guitar is octave 1, middle C octave 3).
struct Sounding {
    int noteIndex = 1;
    int octave = 0;

    // Semitones from C of octave 0, for comparing heights.
    int pitch() const { return octave * 12 + noteIndex - 1; }
    bool operator==(const Sounding&) const = default;
};

// The rule itself, for any slot the tuning gives a note and any fret 0 and up. Throws
// std::out_of_range for a slot outside 1..7, one the tuning leaves empty, or a negative fret.
Sounding soundAt(const Tuning& tuning, int slot, int fret);

class Neck {
public:
    // Fretboard type 0 in the first tuning of its list.
    Neck();
    // Throws std::out_of_range for a fretboard type outside 0..8.
    Neck(int fretboardType, Tuning tuning);

    int fretboardType() const { return type_; }
    const FretboardTypeInfo& board() const { return fretlore::fretboardType(type_); }
    const Tuning& tuning() const { return tuning_; }
    int capo() const { return tuning_.capo(); }

    // A slot of the fretboard type that the tuning gives a note.
    bool hasString(int slot) const;
    // The lowest fret that can be played: the capo's, or the open string.
    int firstPlayableFret() const { return capo(); }
    int lastFret() const { return board().fretCount; }
    // A string that exists, at a fret from the capo's to the last of the board.
    bool playable(int slot, int fret) const;

    // What sounds at a string of the neck, fret 0..lastFret (behind the capo: the capo's fret). Throws
    // std::out_of_range for a string the neck lacks or a fret off the board.
    Sounding soundAt(int slot, int fret) const;
    Note noteAt(int slot, int fret, Spelling spelling = Spelling::Sharp) const;

    // The rule written out into the note and octave tables, for the parts that read those.
    FretboardModel model() const;

    bool operator==(const Neck&) const = default;

private:
    int type_ = 0;
    Tuning tuning_;
};

} // namespace fretlore
