/*
 * Implements the neck's single sounding rule and the checks around it. The free soundAt computes
 * pitch class and octave from the open string, the capo and the fret. Neck's members first confirm
 * that the fretboard type has the slot and that the fret lies on the board, then defer to that
 * rule. model writes the same rule into FretboardModel tables.
 */
#include "fretboard/neck.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace fretlore {

Sounding soundAt(const Tuning& tuning, int slot, int fret)
{
    const auto& open = tuning.open(slot);
    if (!open)
        throw std::out_of_range("string slot " + std::to_string(slot) + " has no string in this tuning");
    if (fret < 0)
        throw std::out_of_range("fret " + std::to_string(fret) + " below the nut");
    // A fret behind the capo sounds as the capo's fret: with the capo at 3, fret 1 gives stopped
    // 3.
    const int stopped = std::max(fret, tuning.capo());
    // This counts semitones from the C below the open string. For example, low E (index 5, octave
    // 1) at fret 8 gives fromC 12, which is C (index 1) in octave 2.
    const int fromC = open->index() - 1 + stopped;
    // The octave rises at every C above the open string.
    return {fromC % 12 + 1, tuning.openOctave(slot) + fromC / 12};
}

Neck::Neck() : Neck(0, defaultTuning(0)) {}

Neck::Neck(int fretboardType, Tuning tuning) : type_(fretboardType), tuning_(std::move(tuning))
{
    // This is called only for its range check; the result is discarded.
    fretlore::fretboardType(type_); // throws outside 0..8
}

bool Neck::hasString(int slot) const { return board().hasSlot(slot) && tuning_.hasString(slot); }

bool Neck::playable(int slot, int fret) const
{
    return hasString(slot) && fret >= firstPlayableFret() && fret <= lastFret();
}

Sounding Neck::soundAt(int slot, int fret) const
{
    if (!hasString(slot))
        throw std::out_of_range("fretboard type " + std::to_string(type_) + " has no string at slot " +
                                std::to_string(slot));
    if (fret < 0 || fret > lastFret())
        throw std::out_of_range("fret " + std::to_string(fret) + " outside 0.." + std::to_string(lastFret()));
    // Unlike the free function, which accepts any fret 0 and up, this one caps the fret at the
    // board's fretCount.
    return fretlore::soundAt(tuning_, slot, fret);
}

FretboardModel Neck::model() const
{
    FretboardModel model;
    // A new model first holds the reference and standard tables, and its current tables are then
    // rebuilt for this neck's tuning.
    model.setTuning(tuning_);
    return model;
}

Note Neck::noteAt(int slot, int fret, Spelling spelling) const { return Note(soundAt(slot, fret).noteIndex, spelling); }

} // namespace fretlore
