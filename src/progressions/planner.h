#pragma once
// A progression voice-led on a neck, as the window shows it and the command prints it: the chords
// moved to the key asked for, the capo (or the capo suggested), each chord's candidates in the chosen
// family, and the cheapest path through them with the pinned chords held.
//
// Moving to a named key moves the progression's tonic onto that key's tonic; the progression keeps
// its mode (a minor song asked into "D" is in D minor).

#include "fretboard/neck.h"
#include "progressions/capo.h"
#include "progressions/families.h"
#include "progressions/key.h"
#include "progressions/progression.h"
#include "progressions/voice_leading.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fretlore {

class ChartStore;

struct ProgressionSettings {
    VoicingFamily family = VoicingFamily::Shapes;
    std::optional<StringSet> strings;             // every string of the neck when none
    std::optional<std::pair<int, int>> fretRange; // absolute frets, both ends included
    bool topVoiceByStep = false;
    std::optional<int> capo; // none: the capo suggested
    int transpose = 0;       // semitones, when no key is named
    std::optional<MusicalKey> key;
    std::map<int, Voicing> pins; // by chord index

    bool operator==(const ProgressionSettings&) const = default;
};

struct PlannedChord {
    ChordSymbol symbol; // moved and spelled
    std::string numeral;
    std::vector<VoicedCandidate> candidates;
    int chosen = -1;    // index into candidates; -1 for a rest or a chord the family cannot voice
    int moved = 0;      // semitones from the voiced chord before
    std::string problem; // why the family cannot voice it

    const Voicing* voicing() const { return chosen < 0 ? nullptr : &candidates[static_cast<std::size_t>(chosen)].voicing; }
};

struct PlannedProgression {
    Progression progression; // the chords moved
    MusicalKey key;
    Neck neck; // with the capo in place
    CapoSuggestion shapes;
    std::vector<PlannedChord> chords;
    int totalMovement = 0;
    long long cost = 0;
};

// Throws std::invalid_argument for a pin that names no chord or a voicing the neck cannot play.
PlannedProgression planProgression(const Progression& progression, const ProgressionSettings& settings, Neck neck,
                                   const ChartStore& charts);

} // namespace fretlore
