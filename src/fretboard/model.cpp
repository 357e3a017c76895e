#include "fretboard/model.h"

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
    if (fret < 0 || fret >= count)
        throw std::out_of_range("fret " + std::to_string(fret) + " outside 0.." + std::to_string(count - 1));
    return static_cast<std::size_t>(fret);
}

} // namespace

bool crossesC(std::string_view low, std::string_view high)
{
    const auto from = Note::parse(low);
    const auto to = Note::parse(high);
    return from && to && crossesC(*from, *to);
}

void buildNoteTables(const Tuning& tuning, NoteTable& sharp, NoteTable& flat)
{
    for (auto& row : sharp)
        row.fill("x");
    for (auto& row : flat)
        row.fill("x");
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const auto& open = tuning.open(slot);
        if (!open)
            continue;
        const int a = open->index();
        const auto s = static_cast<std::size_t>(slot - 1);
        for (int p = 0; p < kNotePositions - 1; ++p) {
            const int index = (a - 1 + p) % 12 + 1;
            sharp[s][static_cast<std::size_t>(p)] = pitch::sharpName(index);
            flat[s][static_cast<std::size_t>(p)] = pitch::flatName(index);
        }
    }
}

void buildOctaveTable(const Tuning& tuning, OctaveTable& table)
{
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        auto& row = table[static_cast<std::size_t>(slot - 1)];
        int o = tuning.openOctave(slot);
        row.fill(0);
        row[0] = static_cast<std::uint8_t>(o);
        const auto& open = tuning.open(slot);
        if (!open)
            continue;
        // The octave rises at every C above the open string.
        for (int f = 1; f < kOctaveFrets; ++f) {
            if ((open->index() - 1 + f) % 12 == 0)
                ++o;
            row[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(o);
        }
    }
}

FretboardModel::FretboardModel()
{
    NoteTable unusedFlat;
    buildNoteTables(Tuning::reference(), reference_, unusedFlat);
    buildOctaveTable(Tuning::reference(), referenceOctaves_);
    setTuning(Tuning::standard());
}

void FretboardModel::setTuning(const Tuning& tuning)
{
    buildNoteTables(tuning, sharp_, flat_);
    buildOctaveTable(tuning, octaves_);
    // Under a capo the open string, and any fret pressed behind the capo, sounds the capo's fret.
    const auto capo = static_cast<std::size_t>(std::clamp(tuning.capo(), 0, kOctaveFrets - 1));
    for (std::size_t s = 0; s < static_cast<std::size_t>(kSlotCount); ++s)
        for (std::size_t f = 0; f < capo; ++f) {
            sharp_[s][f] = sharp_[s][capo];
            flat_[s][f] = flat_[s][capo];
            octaves_[s][f] = octaves_[s][capo];
        }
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
    for (int slot = 1; slot <= voicing.stringCount(); ++slot)
        if (const auto fret = voicing.fret(slot))
            out.push_back(noteAt(slot, *fret));
    return out;
}

} // namespace fretlore
