#pragma once
// A tuning as a value: the open note of every string slot, slot 1 (the highest string) first, with
// the octave each open string sounds in, and the capo's fret. A tuning string ("E,B,G,D,A,E,x")
// is read once into a Tuning; everything after that works on the notes.
//
// Octaves are the program's own numbering: the open low E of a guitar is octave 1, middle C
// octave 3. A slot the instrument lacks has no note; it carries the octave of the string below it
// (slot 7: of slot 6), so that the octave chain runs through every slot.
//
// A string may be tuned to another octave than the chain gives it (the high strings of a Nashville
// tuning): its entry then carries the octave as a player reads it, one more than the program's
// ("E3" for the program's octave 2). Only such entries carry one, so a tuning in the chain's octaves
// is written as it always was.

#include "music/note.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace fretlore {

inline constexpr int kStringSlots = 7;
inline constexpr int kHighestCapo = 12;
// The octaves an open string can be tuned to, in the program's numbering (the keyboard strip's).
inline constexpr int kLowestOpenOctave = 0;
inline constexpr int kHighestOpenOctave = 5;

// The octave a player reads ("E2" for the open low E) for one in the program's numbering.
constexpr int playerOctave(int programOctave) { return programOctave + 1; }

// One entry of a tuning string: a note name in the program's spelling, perhaps followed by a
// player's octave digit ("E", "#F3"); nullopt for anything else, "x" included.
struct TuningEntry {
    Note note;
    std::optional<int> octave; // the program's numbering
};
std::optional<TuningEntry> readTuningEntry(std::string_view text);

class Tuning {
public:
    // Six-string standard, "E,B,G,D,A,E,x".
    Tuning();

    // Seven comma-separated entries, slot 1 first, each a tuning entry or "x". Throws
    // std::out_of_range for anything else.
    static Tuning parse(std::string_view text);
    static const Tuning& standard();
    // All seven strings, in which the voicing generator makes every voicing: "E,B,G,D,A,E,B".
    static const Tuning& reference();

    // slot 1..7; throw std::out_of_range outside.
    const std::optional<Note>& open(int slot) const;
    bool hasString(int slot) const { return open(slot).has_value(); }
    int openOctave(int slot) const;
    // Tunes an open string to another octave (the program's numbering); the other strings keep
    // theirs. Throws std::out_of_range for a slot without a string or an octave outside
    // kLowestOpenOctave..kHighestOpenOctave.
    void setOpenOctave(int slot, int octave);
    // The octave the chain gives the string, whatever it is tuned to.
    int chainOctave(int slot) const;
    // The slot's entry as the tuning string writes it: "x", "E", or "E3" off the chain's octave.
    std::string entry(int slot) const;

    // True when some open string is written with exactly this name.
    bool writes(std::string_view name) const;

    // Frets the capo raises every string by; 0 without a capo. setCapo throws std::out_of_range
    // outside 0..kHighestCapo.
    int capo() const { return capo_; }
    void setCapo(int fret);

    // The tuning string again, slot 1 first: "E,B,G,D,A,E,x".
    std::string text() const;

    bool operator==(const Tuning&) const = default;

private:
    struct Blank {};
    explicit Tuning(Blank) {}

    std::array<std::optional<Note>, kStringSlots> open_;
    std::array<int, kStringSlots> octaves_{};
    std::array<int, kStringSlots> chain_{};
    int capo_ = 0;
};

} // namespace fretlore
