#pragma once
// The 63 chord types the program knows: key, formula, the five families of the chord browser and the
// twelve basic chords of the Scale to Chords table.
//
// A key is "T" followed by the suffix the user sees ("Tmaj", "Tm7b5"); "T" stands for the root. Keys
// are compared exactly and case-sensitively. Lookups return the first match in stored order, and that
// order decides which name wins where two types have the same notes (Tadd2 before Tadd9).

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace fretlore {

struct ChordType {
    std::string_view key;     // "Tmaj7"
    std::string_view formula; // "1,3,5,7"; "(5)" marks a tone a voicing may leave out
};

struct ChordFamily {
    std::string_view title;                     // "Major"
    std::span<const std::string_view> suffixes; // in display order: "maj", "add2", ...
};

inline constexpr int kChordTypeCount = 63;
inline constexpr int kChordFamilyCount = 5;
inline constexpr int kBasicChordCount = 12;

// The formula table in stored order (the Other types before the Altered ones).
const std::array<ChordType, kChordTypeCount>& chordTypes();

// Major, Minor, Dominant, Altered, Other: the order the chord browser shows them in.
const std::array<ChordFamily, kChordFamilyCount>& chordFamilies();

// Tmaj, Tmaj7, Tadd9, Tm, Tm7, T7, Tdim, Tdim7, Taug, T5, Tsus2, Tsus4.
const std::array<ChordType, kBasicChordCount>& basicChords();

// The formula of the first entry whose key equals key exactly; empty when there is none (a suffix
// given without its "T" included).
std::string chordFormula(std::string_view key);

bool isChordKey(std::string_view key);

// The interval key above C of the type's formula spelled on C, optional tones included
// ("Tmaj7" gives "1,5,8,12,"); empty for a key that is not in the table.
std::string chordIntervalKey(std::string_view key);

// The key without its leading "T" ("Tm7" gives "m7"); a text without it comes back unchanged.
std::string_view chordSuffix(std::string_view key);

// The names of a chord type on a root:
// display name "C maj", "#C m7" (root, one blank, suffix) for the chord browser's caption;
// symbol "C", "#Cm7" (the root, then the suffix; nothing after the root of the major chord) for
// chord sheets, as players write chords over a song;
std::string chordDisplayName(std::string_view key, std::string_view root);
std::string chordSymbol(std::string_view key, std::string_view root);
// cell name "Cmaj", "#Cm7" (the first "T" replaced by the root) for the Scale to Chords table;
std::string chordCellName(std::string_view key, std::string_view root);
// open-voicing name "TCmaj", "T#Cm7" (the root after the first character) for the open-chord templates.
std::string openVoicingName(std::string_view key, std::string_view root);

} // namespace fretlore
