#pragma once
// A phrase: what the player plays, as values. Its items mean what the items of a note string mean
// (a note, a program change, or a bare delay that spaces the items after it), and they are timed
// by the same rule, so a phrase and the note string written from it sound alike.

#include "sound/note_string.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fretlore::sound {

struct PhraseItem {
    enum class Kind { Gap, Note, Program };
    Kind kind = Kind::Note;
    int value = 0; // note number 0..127 or program 0..174; nothing for a gap
    // Ticks after the item before; none: the running delay. A gap is its delay, which becomes the
    // running delay of the items after it.
    std::optional<std::uint32_t> delay;
    // Ticks the note sounds; none: the running length. A length becomes the running length.
    std::optional<std::uint32_t> length;

    static PhraseItem note(int number, std::optional<std::uint32_t> length = std::nullopt)
    {
        return {Kind::Note, number, std::nullopt, length};
    }
    static PhraseItem program(int number, std::optional<std::uint32_t> delay = std::nullopt)
    {
        return {Kind::Program, number, delay, std::nullopt};
    }
    static PhraseItem gap(std::uint32_t ticks) { return {Kind::Gap, 0, ticks, std::nullopt}; }

    friend bool operator==(const PhraseItem&, const PhraseItem&) = default;
};

using Phrase = std::vector<PhraseItem>;

// The events of the phrase under the settings, the running length starting at their duration.
ParsedNotes phraseEvents(const Phrase& phrase, const PlayerSettings& settings);

// The note string of the phrase, which parses to the same events: "E3,7,B3,E4,", "i89,C4,E4;20000".
// Notes are named with sharps and their octave (a number outside 0..127 as "N" and the number),
// programs with a small "i". Every item is followed by a comma, except a last one that gives a
// length, which ends the string.
std::string noteString(const Phrase& phrase);

// The shapes the window plays. Notes are note numbers, lengths and spacings ticks.

// A chord from its first note up, each note `spacing` after the one before, every note the running
// length: the spacing follows the first note (also a lone one).
Phrase strum(std::span<const int> notes, std::uint32_t spacing);

// Notes one after another, `spacing` apart, the last one `closing` long. A lone note starts one
// spacing late. Empty for no notes.
Phrase run(std::span<const int> notes, std::uint32_t spacing, std::uint32_t closing);

// The strum with `closing` on its last item: a lone note keeps the running length.
Phrase closedStrum(std::span<const int> notes, std::uint32_t spacing, std::uint32_t closing);

// A program change and the notes together, the last one `hold` long. Empty for no notes.
Phrase pad(int program, std::span<const int> notes, std::uint32_t hold);

// b after a.
Phrase operator+(Phrase a, const Phrase& b);

} // namespace fretlore::sound
