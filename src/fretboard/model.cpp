/*
 * Fills the tables a FretboardModel answers from by asking the neck's rule, soundAt, at every
 * place of each slot the tuning gives a string. The constructor builds the reference tables once
 * and then applies the standard tuning. setTuning rebuilds the sharp, flat and octave tables
 * before it stores the tuning, so all four describe the same tuning. The lookups only index those
 * tables after a slot and fret check that throws std::out_of_range.
 */
#include "fretboard/model.h"

#include "fretboard/neck.h"
#include "music/pitch.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore {

namespace {

std::size_t slotIndex(int slot)
{
    if (slot < 1 || slot > kSlotCount)
        throw std::out_of_range("string slot " + std::to_string(slot) + " outside 1..7");
    return static_cast<std::size_t>(slot - 1);
}

std::size_t position(int fret, int count)
{
    // count is the width of the table being read: 49 for notes and 25 for octaves, so a fret of 30
    // is valid for noteAt but throws in octaveAt.
    if (fret < 0 || fret >= count)
        throw std::out_of_range("fret " + std::to_string(fret) + " outside 0.." + std::to_string(count - 1));
    return static_cast<std::size_t>(fret);
}

} // namespace

bool crossesC(std::string_view low, std::string_view high)
{
    const auto from = Note::parse(low);
    const auto to = Note::parse(high);
    // Short-circuiting means the Note overload is reached only when both names parse.
    return from && to && crossesC(*from, *to);
}

// The tables hold what the neck's rule (fretboard/neck.h) gives at every place; a slot the tuning
// leaves empty reads "x".
void buildNoteTables(const Tuning& tuning, NoteTable& sharp, NoteTable& flat)
{
    // Every place starts as "x", so slots with no string keep "x" everywhere.
    for (auto& row : sharp)
        row.fill("x");
    for (auto& row : flat)
        row.fill("x");
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!tuning.hasString(slot))
            continue;
        const auto s = static_cast<std::size_t>(slot - 1);
        // The loop stops one short of kNotePositions, so position 48 keeps the "x" from the fill.
        for (int p = 0; p < kNotePositions - 1; ++p) {
            // Both spellings come from the same pitch class, so sharp and flat tables always name
            // one sound.
            const int index = soundAt(tuning, slot, p).noteIndex;
            sharp[s][static_cast<std::size_t>(p)] = pitch::sharpName(index);
            flat[s][static_cast<std::size_t>(p)] = pitch::flatName(index);
        }
    }
}

void buildOctaveTable(const Tuning& tuning, OctaveTable& table)
{
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        auto& row = table[static_cast<std::size_t>(slot - 1)];
        // The row is zeroed first, so a slot with no string is all zeros apart from the entry
        // below.
        row.fill(0);
        if (!tuning.hasString(slot)) {
            // The empty slot's open octave links the chain; under a capo the row stays blank.
            if (tuning.capo() == 0)
                row[0] = static_cast<std::uint8_t>(tuning.openOctave(slot));
            continue;
        }
        // Octaves are filled only for frets 0..24, while note names go up to fret 47.
        for (int f = 0; f < kOctaveFrets; ++f)
            row[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(soundAt(tuning, slot, f).octave);
    }
}

FretboardModel::FretboardModel()
{
    NoteTable unusedFlat;
    buildNoteTables(Tuning::reference(), reference_, unusedFlat);
    buildOctaveTable(Tuning::reference(), referenceOctaves_);
    // The reference tables are built before this call, so they stay fixed whatever tuning is set
    // later.
    setTuning(Tuning::standard());
}

void FretboardModel::setTuning(const Tuning& tuning)
{
    // All three tables are rebuilt before tuning_ changes.
    buildNoteTables(tuning, sharp_, flat_);
    buildOctaveTable(tuning, octaves_);
    tuning_ = tuning;
}

const std::string& FretboardModel::noteAt(int slot, int fret, Spelling spelling) const
{
    const NoteTable& table = spelling == Spelling::Sharp ? sharp_ : flat_;
    return table[slotIndex(slot)][position(fret, kNotePositions)];
}

int FretboardModel::octaveAt(int slot, int fret) const
{
    return octaves_[slotIndex(slot)][position(fret, kOctaveFrets)];
}

const std::string& FretboardModel::referenceNoteAt(int slot, int fret) const
{
    return reference_[slotIndex(slot)][position(fret, kNotePositions)];
}

int FretboardModel::referenceOctaveAt(int slot, int fret) const
{
    return referenceOctaves_[slotIndex(slot)][position(fret, kOctaveFrets)];
}

TextList FretboardModel::voicingNotes(const Voicing& voicing) const
{
    TextList out;
    // A slot with no fret in the voicing is skipped, so the list can be shorter than stringCount.
    for (int slot = 1; slot <= voicing.stringCount(); ++slot)
        if (const auto fret = voicing.fret(slot))
            out.push_back(noteAt(slot, *fret));
    return out;
}

} // namespace fretlore
