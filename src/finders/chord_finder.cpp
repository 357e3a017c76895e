/*
 * Names the chords that one fret per string forms with each sounding string as the root, and turns
 * voicings into the finder's per-slot frets. chordFinderRootLists reads every played slot's note
 * from the model and gathers all of them first. It then asks allChordNames for each note as the
 * root, storing each result under the player's string number.
 */
#include "finders/chord_finder.h"

#include "music/chord_names.h"

#include <stdexcept>
#include <string>

namespace fretlore {

// On a board whose first slot is 3, slot 3 becomes string 1.
int stringNumberOfSlot(const FretboardTypeInfo& type, int slot) { return type.firstSlot == 3 ? slot - 2 : slot; }

RootLists chordFinderRootLists(const FinderFrets& frets, const FretboardModel& model, const FretboardTypeInfo& type)
{
    std::array<std::optional<Note>, kSlotCount> roots{};
    NoteList drawn;
    for (int slot = type.firstSlot; slot <= type.lastSlot; ++slot) {
        // frets spans every slot; only the board's own slots, first to last, are read.
        const int fret = frets[static_cast<std::size_t>(slot - 1)];
        if (fret < 0)
            continue;
        // A string the tuning lacks ("x") sounds nothing and roots no chord.
        const auto note = Note::parse(model.noteAt(slot, fret, Spelling::Sharp));
        if (!note)
            continue;
        roots[static_cast<std::size_t>(slot - 1)] = *note;
        drawn.push_back(*note);
    }

    RootLists lists;
    for (int slot = type.firstSlot; slot <= type.lastSlot; ++slot)
        if (const auto& root = roots[static_cast<std::size_t>(slot - 1)])
            lists.at(static_cast<std::size_t>(stringNumberOfSlot(type, slot) - 1)) = allChordNames(drawn, *root);
    return lists;
}

FinderFrets finderFretsOf(const Voicing& voicing)
{
    FinderFrets frets;
    // Muted slots and slots beyond the voicing become -1 through value_or.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        frets[static_cast<std::size_t>(slot - 1)] = voicing.fret(slot).value_or(-1);
    return frets;
}

} // namespace fretlore
