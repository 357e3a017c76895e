/*
 * Reads a seven-entry tuning string into a Tuning and writes it back. parse derives every slot's
 * octave from the notes alone and keeps that in chain_. It then lays any explicit octave digits
 * over octaves_. entry writes a digit only where the two arrays differ, so only strings tuned off
 * the chain carry one, and the capo is never written.
 */
#include "music/tuning.h"

#include "music/text.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore {

namespace {

std::size_t slotIndex(int slot)
{
    if (slot < 1 || slot > kStringSlots)
        throw std::out_of_range("string slot " + std::to_string(slot) + " outside 1..7");
    return static_cast<std::size_t>(slot - 1);
}

// A missing note on either side never counts as a crossing, which is how an absent slot takes its
// neighbour's octave.
bool crosses(const std::optional<Note>& low, const std::optional<Note>& high)
{
    return low && high && crossesC(*low, *high);
}

} // namespace

std::optional<TuningEntry> readTuningEntry(std::string_view text)
{
    std::optional<int> octave;
    if (!text.empty() && text.back() >= '0' && text.back() <= '9') {
        // The digit is a player's octave, one above the program's, so "E3" gives 2; digits 1 to 6
        // pass the range check, while 0 and 7 to 9 give nullopt.
        octave = text.back() - '0' - playerOctave(0);
        text.remove_suffix(1);
        if (*octave < kLowestOpenOctave || *octave > kHighestOpenOctave)
            return std::nullopt;
    }
    const auto note = Note::parse(text);
    if (!note)
        return std::nullopt;
    return TuningEntry{*note, octave};
}

Tuning::Tuning() : Tuning(standard()) {}

Tuning Tuning::parse(std::string_view text)
{
    // splitAt drops empty pieces, so an empty entry cannot mark a missing string; "E,,B" simply
    // has too few entries.
    const TextList entries = splitAt(text, ",");
    if (entries.size() != kStringSlots)
        throw std::out_of_range("tuning \"" + std::string(text) + "\" must have seven entries, slot 1 first");
    // The blank constructor leaves every slot without a note, so slots left as "x" stay empty.
    Tuning tuning{Blank{}};
    std::array<std::optional<int>, kStringSlots> tuned;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == "x")
            continue;
        const auto entry = readTuningEntry(entries[i]);
        if (!entry)
            throw std::out_of_range("tuning entry \"" + entries[i] + "\" is neither a note name nor \"x\"");
        tuning.open_[i] = entry->note;
        tuned[i] = entry->octave;
    }

    // The octaves chain upwards from slot 6, which starts in octave 1 (2 when it is a C); slot 7
    // lies below slot 6.
    const auto& e = tuning.open_;
    auto& o = tuning.octaves_;
    o[5] = e[5] && e[5]->index() == 1 ? 2 : 1;
    // Starting at 5, the post-decrement visits 4 down to 0, so each slot builds on the octave of
    // the next lower string.
    for (std::size_t i = 5; i-- > 0;)
        o[i] = o[i + 1] + (crosses(e[i + 1], e[i]) ? 1 : 0);
    o[6] = o[5] - (crosses(e[6], e[5]) ? 1 : 0);
    // chain_ is copied before the overrides, so chainOctave and entry still see the chain for a
    // string tuned off it.
    tuning.chain_ = o;
    for (std::size_t i = 0; i < tuned.size(); ++i)
        if (tuned[i])
            o[i] = *tuned[i];
    return tuning;
}

const Tuning& Tuning::standard()
{
    static const Tuning tuning = parse("E,B,G,D,A,E,x");
    return tuning;
}

const Tuning& Tuning::reference()
{
    static const Tuning tuning = parse("E,B,G,D,A,E,B");
    return tuning;
}

const std::optional<Note>& Tuning::open(int slot) const { return open_[slotIndex(slot)]; }

void Tuning::setCapo(int fret)
{
    if (fret < 0 || fret > kHighestCapo)
        throw std::out_of_range("capo at fret " + std::to_string(fret) + " outside 0.." + std::to_string(kHighestCapo));
    capo_ = fret;
}

int Tuning::openOctave(int slot) const { return octaves_[slotIndex(slot)]; }

int Tuning::chainOctave(int slot) const { return chain_[slotIndex(slot)]; }

void Tuning::setOpenOctave(int slot, int octave)
{
    // Only octaves_ changes and chain_ keeps the chain, so entry then writes a digit unless the
    // new octave equals the chain's.
    if (!hasString(slot))
        throw std::out_of_range("string slot " + std::to_string(slot) + " has no string to tune");
    if (octave < kLowestOpenOctave || octave > kHighestOpenOctave)
        throw std::out_of_range("open octave " + std::to_string(octave) + " outside " +
                                std::to_string(kLowestOpenOctave) + ".." + std::to_string(kHighestOpenOctave));
    octaves_[slotIndex(slot)] = octave;
}

std::string Tuning::entry(int slot) const
{
    const std::optional<Note>& note = open(slot);
    if (!note)
        return "x";
    std::string text(note->name());
    if (const int octave = openOctave(slot); octave != chainOctave(slot))
        text += std::to_string(playerOctave(octave));
    return text;
}

bool Tuning::writes(std::string_view name) const
{
    return std::any_of(open_.begin(), open_.end(),
                       [name](const std::optional<Note>& note) { return note && note->name() == name; });
}

std::string Tuning::text() const
{
    std::string out;
    for (int slot = 1; slot <= kStringSlots; ++slot) {
        if (slot > 1)
            out += ',';
        out += entry(slot);
    }
    return out;
}

} // namespace fretlore
