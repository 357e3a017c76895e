/*
 * Maps notes onto the neck: soundedNumber turns a place into a MIDI number, nearestString compares
 * each strung slot at the capo fret with a frequency, and placeOfMidiNote inverts soundedNumber by
 * fret arithmetic to find where a number is played.
 */
#include "listening/strings.h"

#include "fretboard/model.h"
#include "listening/tone.h"

#include <cmath>
#include <stdexcept>

namespace fretlore::listening {

namespace {

// The program counts octaves from the low E of a guitar as 1, MIDI from two below.
constexpr int kMidiOffset = 24;

} // namespace

int soundedNumber(const Neck& neck, int slot, int fret)
{
    // The offset moves the neck's pitch into MIDI numbering; a bass then drops 12 because its neck
    // is written an octave above where it sounds.
    return neck.soundAt(slot, fret).pitch() + kMidiOffset - (neck.board().isBass() ? 12 : 0);
}

StringTarget nearestString(const Neck& neck, double hz, double a4)
{
    nearestNote(hz, a4); // checks both
    std::optional<StringTarget> best;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!neck.hasString(slot))
            continue;
        const int number = soundedNumber(neck, slot, neck.capo());
        const double cents = centsFrom(hz, number, a4);
        // With <= a later slot replaces an earlier one on an equal distance in cents.
        if (!best || std::fabs(cents) <= std::fabs(best->cents))
            best = StringTarget{slot, number, cents};
    }
    if (!best)
        throw std::out_of_range("a neck without strings");
    return *best;
}

std::optional<Place> placeOfMidiNote(const Neck& neck, int channel, int number)
{
    const auto fretOn = [&](int slot) -> std::optional<int> {
        // Each fret above the capo raises the number by one: a string sounding 45 at capo 2 plays
        // 47 at fret 2 + 47 - 45 = 4.
        const int fret = neck.capo() + number - soundedNumber(neck, slot, neck.capo());
        if (fret < neck.firstPlayableFret() || fret > neck.lastFret())
            return std::nullopt;
        return fret;
    };
    if (channel >= 1 && channel <= kSlotCount && neck.hasString(channel))
        if (const auto fret = fretOn(channel))
            return Place{channel, *fret};
    std::optional<Place> best;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!neck.hasString(slot))
            continue;
        // With <= an equal fret on a later slot replaces the earlier one.
        if (const auto fret = fretOn(slot); fret && (!best || *fret <= best->fret))
            best = Place{slot, *fret};
    }
    return best;
}

} // namespace fretlore::listening
