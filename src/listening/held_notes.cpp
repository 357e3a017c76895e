/*
 * Keeps the list of held MIDI notes, updated one message at a time, and maps them to one fret per
 * string of a neck. apply removes any earlier entry with the same channel and number, so a
 * repeated note-on moves to the end and a note-off removes it. frets walks the list in strike
 * order, so earlier notes claim strings first.
 */
#include "listening/held_notes.h"

#include "fretboard/model.h"

#include <algorithm>

namespace fretlore::listening {

bool HeldNotes::apply(const MidiNote& note)
{
    if (note.channel < 1 || note.channel > 16 || note.number < 0 || note.number > 127)
        return false;
    const auto same = [&note](const MidiNote& h) { return h.channel == note.channel && h.number == note.number; };
    held_.erase(std::remove_if(held_.begin(), held_.end(), same), held_.end());
    if (note.on)
        held_.push_back(note);
    return true;
}

std::array<int, 7> HeldNotes::frets(const Neck& neck) const
{
    std::array<int, 7> frets{-1, -1, -1, -1, -1, -1, -1};
    for (const MidiNote& note : held_) {
        const auto place = placeOfMidiNote(neck, note.channel, note.number);
        if (!place)
            continue;
        // The note's own place wins if no earlier note has claimed that string.
        if (frets[static_cast<std::size_t>(place->slot - 1)] < 0) {
            frets[static_cast<std::size_t>(place->slot - 1)] = place->fret;
            continue;
        }
        // Taken: the lowest fret of a free string that plays it.
        std::optional<Place> free;
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            if (!neck.hasString(slot) || frets[static_cast<std::size_t>(slot - 1)] >= 0)
                continue;
            // The fret on this slot that sounds the note: the capo plus the note's distance above
            // what soundedNumber gives for the slot at the capo.
            const int fret = neck.capo() + note.number - soundedNumber(neck, slot, neck.capo());
            // Using <= lets a later slot win a tie, so between equal frets the higher slot is
            // taken. With no free place, the note is dropped.
            if (fret >= neck.firstPlayableFret() && fret <= neck.lastFret() && (!free || fret <= free->fret))
                free = Place{slot, fret};
        }
        if (free)
            frets[static_cast<std::size_t>(free->slot - 1)] = free->fret;
    }
    return frets;
}

} // namespace fretlore::listening
