#pragma once
// The voicings a progression chooses from, by family, for the neck the player holds (its fretboard
// type, tuning and capo):
//
//   shapes  the voicings of the "Chords +" page;
//   drop2   four voices on four adjacent strings, the second from the top of a close chord an octave down;
//   drop3   the third from the top an octave down: the bass, one string left empty, three adjacent strings;
//   drop24  the second and fourth an octave down: two adjacent strings, one left empty, two adjacent;
//   triads  root, third and fifth in close position on three adjacent strings;
//   shell   root in the bass with third and seventh above it, on adjacent strings or with one left
//           empty above the bass.
//
// Each voicing fits within four frets (its fretted notes) and a four-finger hand holds it; every
// inversion the neck has room for is kept, at every height. A chord of more than four tones loses
// first the tones a voicing may leave out, then its root, for the four-voice families; a triad
// chord doubles its root. A slash chord keeps only voicings whose lowest note is its bass, adding
// the bass on a lower string of the set where a voicing lacks it.

#include "fretboard/neck.h"
#include "music/voicing.h"
#include "progressions/chord_symbol.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace fretlore {

class ChartStore;

enum class VoicingFamily { Shapes, Drop2, Drop3, Drop24, Triads, Shell };
inline constexpr std::array<VoicingFamily, 6> kVoicingFamilies = {VoicingFamily::Shapes, VoicingFamily::Drop2,
                                                                  VoicingFamily::Drop3,  VoicingFamily::Drop24,
                                                                  VoicingFamily::Triads, VoicingFamily::Shell};

// "shapes", "drop2", "drop3", "drop24", "triads", "shell": the word the command line and the files take.
std::string_view familyWord(VoicingFamily family);
std::optional<VoicingFamily> readFamilyWord(std::string_view word);
// "chord shapes", "drop 2", "drop 3", "drop 2 and 4", "triads", "shell": what the window shows.
std::string_view familyTitle(VoicingFamily family);

// Strings highest..lowest, 1 the highest string; "1-4" or "4-1".
struct StringSet {
    int highest = 1;
    int lowest = 7;
    bool operator==(const StringSet&) const = default;
};
std::optional<StringSet> readStringSet(std::string_view text);
std::string stringSetText(const StringSet& set);
// Every string of the neck.
StringSet wholeNeck(const Neck& neck);

struct FamilyVoicings {
    Voicings voicings;   // by height on the neck: lowest fret first
    std::string problem; // why there is none, when there is none
};

FamilyVoicings familyVoicings(const ChordSymbol& chord, VoicingFamily family, const StringSet& strings, const Neck& neck,
                              const ChartStore& charts);

// The voicing's strings, lowest first, each muted or at a fret counted from the capo, as the hand
// model takes them; nullopt when the neck cannot play it.
std::optional<std::vector<int>> handShape(const Voicing& voicing, const Neck& neck);

// The voicing written for the neck's strings, lowest first, one blank between: "x x 5 7 6 7"; on a
// bass the strings it lacks above its highest are "x", as the program writes every voicing line.
std::string voicingText(const Voicing& voicing, const Neck& neck);

} // namespace fretlore
