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

bool crosses(const std::optional<Note>& low, const std::optional<Note>& high)
{
    return low && high && crossesC(*low, *high);
}

} // namespace

Tuning::Tuning() : Tuning(standard()) {}

Tuning Tuning::parse(std::string_view text)
{
    const TextList entries = splitAt(text, ",");
    if (entries.size() != kStringSlots)
        throw std::out_of_range("tuning \"" + std::string(text) + "\" must have seven entries, slot 1 first");
    Tuning tuning{Blank{}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == "x")
            continue;
        const auto note = Note::parse(entries[i]);
        if (!note)
            throw std::out_of_range("tuning entry \"" + entries[i] + "\" is neither a note name nor \"x\"");
        tuning.open_[i] = *note;
    }

    // The octaves chain upwards from slot 6, which starts in octave 1 (2 when it is a C); slot 7
    // lies below slot 6.
    const auto& e = tuning.open_;
    auto& o = tuning.octaves_;
    o[5] = e[5] && e[5]->index() == 1 ? 2 : 1;
    for (std::size_t i = 5; i-- > 0;)
        o[i] = o[i + 1] + (crosses(e[i + 1], e[i]) ? 1 : 0);
    o[6] = o[5] - (crosses(e[6], e[5]) ? 1 : 0);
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

bool Tuning::writes(std::string_view name) const
{
    return std::any_of(open_.begin(), open_.end(),
                       [name](const std::optional<Note>& note) { return note && note->name() == name; });
}

std::string Tuning::text() const
{
    std::string out;
    for (std::size_t i = 0; i < open_.size(); ++i) {
        if (i > 0)
            out += ',';
        out += open_[i] ? std::string(open_[i]->name()) : std::string("x");
    }
    return out;
}

} // namespace fretlore
