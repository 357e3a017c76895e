#pragma once
// Chord symbols as players write them on a lead sheet ("F#m7", "Bbmaj7", "CΔ7", "D/F#", "N.C."),
// read onto the chord types of the catalogue. The root and the bass keep the letter they were
// written with, so that a symbol prints back as written and a transposed one can be spelled in its key.
//
// "7alt" (and "alt") is read as the dominant with raised fifth and raised ninth (T7#5#9): of the
// altered types of the catalogue it is the one that alters both the fifth and the ninth the same way
// players colour an altered dominant most often.

#include "music/note.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fretlore {

// A pitch class written with a letter and an accidental: "Bb", "F#", "E#".
struct SpelledPitch {
    char letter = 'C';  // 'A'..'G'
    int accidental = 0; // flats negative, sharps positive

    int pitchClass() const; // 0..11 from C
    // As players write it, letter first ("Bb"); German and solfege names write it their way ("B",
    // "Sib"). The program's naming writes it letter first too: a chord symbol is a player's text.
    std::string text(NoteNaming naming = NoteNaming::Program) const;
    // The program's own sharp spelling of the pitch class ("#C"), the form the catalogue takes roots in.
    std::string sharpName() const;
    bool operator==(const SpelledPitch&) const = default;
};

// A letter A..G, then at most one "#", "b", "♯" or "♭"; used is set to the bytes read. nullopt when
// the text does not begin with a letter.
std::optional<SpelledPitch> readSpelledPitch(std::string_view text, std::size_t& used);

struct ChordSymbol {
    bool rest = false; // "N.C.": nothing sounds
    SpelledPitch root;
    std::string quality;  // as written after the root: "", "m7", "Δ7", "7(b9)"
    std::string chordKey; // the catalogue's key: "Tm7"
    std::optional<SpelledPitch> bass;

    // The symbol as it prints: root, quality, "/" and bass, the notes in the naming; "N.C." for a rest.
    std::string text(NoteNaming naming = NoteNaming::Program) const;
    // The pitch classes the chord sounds (0..11), its bass included, as a bit set (bit 0 for C).
    unsigned tones() const;
    int bassClass() const { return bass ? bass->pitchClass() : root.pitchClass(); }
};

// A symbol that names no chord type the catalogue has.
class ChordSymbolError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Throws ChordSymbolError for a text that is no chord symbol.
ChordSymbol readChordSymbol(std::string_view text);

} // namespace fretlore
