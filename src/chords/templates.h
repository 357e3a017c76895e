#pragma once
// The built-in voicing templates every generated voicing is made from, written for the reference
// tuning "E,B,G,D,A,E,B".
//
// A fret pattern is twelve characters, six two-character tokens, lowest string first: "xx" for a
// string not played, otherwise a sign and a digit. In the open-chord block the tokens are absolute
// frets; in the chord blocks they are relative to the fret of the root on the record's root string.
// Fingering, group and memo of the records are never used and not carried.

#include <array>
#include <span>
#include <string_view>

namespace fretlore {

struct OpenTemplate {
    std::string_view name;    // open-voicing name: "TCmaj"
    int rootNote;             // 0 = C .. 11 = B; agrees with the name, kept as data only
    int quality;              // chord block of the type; agrees with the name, kept as data only
    std::string_view pattern; // absolute frets
};

struct VoicingTemplate {
    int rootString;           // 1..6, string 1 the highest
    std::string_view pattern; // frets relative to the root fret
};

struct ChordBlock {
    int number;                               // 0..62, block order (not the catalogue order)
    std::string_view key;                     // "Tmaj"
    int count;                                // the records the generator reads
    std::span<const VoicingTemplate> records; // every stored record; may hold more than count
};

inline constexpr int kOpenTemplateCount = 21;
inline constexpr int kChordBlockCount = 63;

const std::array<OpenTemplate, kOpenTemplateCount>& openTemplates();
const std::array<ChordBlock, kChordBlockCount>& chordBlocks();

// The first open template / chord block with exactly this name or key; nullptr when there is none.
const OpenTemplate* findOpenTemplate(std::string_view name);
const ChordBlock* findChordBlock(std::string_view key);

} // namespace fretlore
