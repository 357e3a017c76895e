#pragma once
// Find Chord: at most one fret per string, and for every string that sounds, every chord name the
// drawn notes form with that string's note as the root.

#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/text.h"

#include <array>
#include <string_view>

namespace fretlore {

// A fret per string slot, slot 1 (the highest string) first; -1 for a string that is not played.
using FinderFrets = std::array<int, kSlotCount>;

// The root lists by string number as the player counts the strings of the instrument: entry 0 is
// "Root on 1st string", entry 6 "Root on 7th string".
using RootLists = std::array<TextList, kSlotCount>;

// The string number of a slot: on the basses, whose strings lie on slots 3 to 7, two less.
int stringNumberOfSlot(const FretboardTypeInfo& type, int slot);

// The names of the drawn notes above every played string's note, one list per string number, in
// the order of the identification table. Slots the instrument lacks are not played. Throws
// std::out_of_range for a fret outside 0..48.
RootLists chordFinderRootLists(const FinderFrets& frets, const FretboardModel& model, const FretboardTypeInfo& type);

// The frets of a voicing by slot; "x" and the slots beyond the voicing's strings are -1.
FinderFrets finderFretsOf(const Voicing& voicing);

} // namespace fretlore
