#pragma once
// The notes a MIDI device holds, and where they lie on the neck: each string takes one note, the
// per-string channel or the lowest free place deciding which (see placeOfMidiNote).

#include "fretboard/neck.h"
#include "listening/strings.h"

#include <array>
#include <optional>
#include <vector>

namespace fretlore::listening {

struct MidiNote {
    int channel = 1; // 1..16
    int number = 60; // 0..127
    bool on = true;  // a note on with velocity 0 is an off
};

class HeldNotes {
public:
    // False for a message outside the ranges (ignored).
    bool apply(const MidiNote& note);
    void clear() { held_.clear(); }
    // In the order they were struck.
    const std::vector<MidiNote>& held() const { return held_; }

    // A fret per slot (slot 1 first), -1 for none: each held note on its channel's string or its
    // lowest place, a note whose place is taken moving to the lowest free one; notes the neck
    // cannot hold are left out.
    std::array<int, 7> frets(const Neck& neck) const;

private:
    std::vector<MidiNote> held_;
};

} // namespace fretlore::listening
