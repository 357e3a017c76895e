#include "fretboard/model.h"

#include "music/pitch.h"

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

std::array<std::string, kSlotCount> parseTuning(std::string_view tuning)
{
    const TextList entries = splitAt(tuning, ",");
    if (entries.size() != kSlotCount)
        throw std::out_of_range("tuning \"" + std::string(tuning) + "\" must have seven entries, slot 1 first");
    std::array<std::string, kSlotCount> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (entries[i] != "x" && !isNoteName(entries[i]))
            throw std::out_of_range("tuning entry \"" + entries[i] + "\" is neither a note name nor \"x\"");
        out[i] = entries[i];
    }
    return out;
}

bool crossesC(std::string_view low, std::string_view high)
{
    if (low == "x" || high == "x")
        return false;
    const std::string from = respell(low, "#");
    const std::string to = respell(high, "#");
    if (to == "C")
        return true;
    const int a = noteIndex(from);
    for (int k = 1; k <= 12; ++k) {
        const std::string_view note = pitch::twoOctaveSharp(a - 1 + k);
        if (note == to)
            return false;
        if (note == "C")
            return true;
    }
    return false;
}

void buildNoteTables(std::string_view tuning, NoteTable& sharp, NoteTable& flat)
{
    const auto entries = parseTuning(tuning);
    for (auto& row : sharp)
        row.fill("x");
    for (auto& row : flat)
        row.fill("x");
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
        if (entries[slot] == "x")
            continue;
        const int a = noteIndex(entries[slot]);
        for (int p = 0; p < kNotePositions - 1; ++p) {
            const int index = (a - 1 + p) % 12 + 1;
            sharp[slot][static_cast<std::size_t>(p)] = pitch::sharpName(index);
            flat[slot][static_cast<std::size_t>(p)] = pitch::flatName(index);
        }
    }
}

void buildOctaveTable(std::string_view tuning, OctaveTable& table)
{
    const auto e = parseTuning(tuning);
    // e[s - 1] is the entry of slot s; open octaves chain upwards from slot 6.
    std::array<int, kSlotCount + 1> open{};
    open[6] = e[5] == "C" ? 2 : 1;
    for (int s = 6; s >= 2; --s)
        open[static_cast<std::size_t>(s - 1)] =
            open[static_cast<std::size_t>(s)] +
            (crossesC(e[static_cast<std::size_t>(s - 1)], e[static_cast<std::size_t>(s - 2)]) ? 1 : 0);
    open[7] = open[6] - (crossesC(e[6], e[5]) ? 1 : 0);

    for (int s = 1; s <= kSlotCount; ++s) {
        auto& row = table[static_cast<std::size_t>(s - 1)];
        int o = open[static_cast<std::size_t>(s)];
        row.fill(0);
        row[0] = static_cast<std::uint8_t>(o);
        const std::string& entry = e[static_cast<std::size_t>(s - 1)];
        if (entry == "x")
            continue;
        const int a = noteIndex(entry);
        for (int f = 1; f < kOctaveFrets; ++f) {
            if (pitch::fourOctaveSharp(a - 1 + f) == "C")
                ++o;
            row[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(o);
        }
    }
}

FretboardModel::FretboardModel()
{
    NoteTable unusedFlat;
    buildNoteTables(kReferenceTuning, reference_, unusedFlat);
    buildOctaveTable(kReferenceTuning, referenceOctaves_);
    setTuning(kStandardTuning);
}

void FretboardModel::setTuning(std::string_view tuning)
{
    // Validate before touching the tables so that a bad tuning leaves the model as it was.
    parseTuning(tuning);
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

TextList FretboardModel::voicingNotes(std::string_view voicing) const
{
    TextList pieces = splitNonAlnum(voicing);
    reverse(pieces);
    TextList out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] == "x")
            continue;
        out.push_back(noteAt(static_cast<int>(i) + 1, parseNumber(pieces[i])));
    }
    return out;
}

} // namespace fretlore
