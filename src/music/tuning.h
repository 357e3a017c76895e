#pragma once
// A tuning as a value: the open note of every string slot, slot 1 (the highest string) first, with
// the octave each open string sounds in, and the capo's fret. A tuning string ("E,B,G,D,A,E,x")
// is read once into a Tuning; everything after that works on the notes.
//
// Octaves are the program's own numbering: the open low E of a guitar is octave 1, middle C
// octave 3. A slot the instrument lacks has no note; it carries the octave of the string below it
// (slot 7: of slot 6), so that the octave chain runs through every slot.

#include "music/note.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace fretlore {

inline constexpr int kStringSlots = 7;
inline constexpr int kHighestCapo = 12;

class Tuning {
public:
    // Six-string standard, "E,B,G,D,A,E,x".
    Tuning();

    // Seven comma-separated entries, slot 1 first, each a note name in the program's spelling or
    // "x". Throws std::out_of_range for anything else.
    static Tuning parse(std::string_view text);
    static const Tuning& standard();
    // All seven strings, in which the voicing generator makes every voicing: "E,B,G,D,A,E,B".
    static const Tuning& reference();

    // slot 1..7; throw std::out_of_range outside.
    const std::optional<Note>& open(int slot) const;
    bool hasString(int slot) const { return open(slot).has_value(); }
    int openOctave(int slot) const;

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
    int capo_ = 0;
};

} // namespace fretlore
