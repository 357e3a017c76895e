#include "finders/chord_finder.h"

#include "music/chord_names.h"

#include <stdexcept>
#include <string>

namespace fretlore {

int stringNumberOfSlot(const FretboardTypeInfo& type, int slot) { return type.firstSlot == 3 ? slot - 2 : slot; }

RootLists chordFinderRootLists(const FinderFrets& frets, const FretboardModel& model, const FretboardTypeInfo& type)
{
    std::array<const std::string*, kSlotCount> roots{};
    std::string drawn;
    for (int slot = type.firstSlot; slot <= type.lastSlot; ++slot) {
        const int fret = frets[static_cast<std::size_t>(slot - 1)];
        if (fret < 0)
            continue;
        const std::string& note = model.noteAt(slot, fret, Spelling::Sharp);
        roots[static_cast<std::size_t>(slot - 1)] = &note;
        if (!drawn.empty())
            drawn += ',';
        drawn += note;
    }

    RootLists lists;
    for (int slot = type.firstSlot; slot <= type.lastSlot; ++slot)
        if (const std::string* root = roots[static_cast<std::size_t>(slot - 1)])
            lists.at(static_cast<std::size_t>(stringNumberOfSlot(type, slot) - 1)) = allChordNames(drawn, *root);
    return lists;
}

FinderFrets finderFretsOfVoicing(std::string_view voicing)
{
    TextList tokens = splitAt(voicing, " ,");
    if (tokens.size() > kSlotCount)
        throw std::out_of_range("a voicing has at most " + std::to_string(kSlotCount) + " strings, not " +
                                std::to_string(tokens.size()));
    reverse(tokens);
    FinderFrets frets;
    frets.fill(-1);
    for (std::size_t i = 0; i < tokens.size(); ++i)
        frets[i] = tokens[i] == "x" ? -1 : parseNumber(tokens[i]);
    return frets;
}

} // namespace fretlore
