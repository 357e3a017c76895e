#pragma once
// The voice-led path: one voicing per chord, chosen so that the whole progression costs the least.
//
// A step from one voicing to the next costs twice the semitones its voices move plus three for each
// fret the hand jumps along the neck; each voicing costs what it costs the hand (HandCost::total: span,
// barres, stretch). The voices of two chords are paired in the cheapest way that pairs every note of
// each with one of the other in order of height, so a voice may split in two or two may meet. With
// the top voice asked to move by step, each semitone it leaps beyond a whole tone costs ten more.
// The optimum is exact: dynamic programming over the candidates, chord by chord (Viterbi).

#include "fretboard/neck.h"
#include "music/voicing.h"

#include <map>
#include <optional>
#include <vector>

namespace fretlore {

// What the planner needs of one candidate voicing.
struct VoicedCandidate {
    Voicing voicing;
    std::vector<int> pitches; // sounding, low to high
    int handCost = 0;
    int handPosition = 0; // the fret the index lies at (the capo's for open strings only)
};

// Throws std::invalid_argument for a voicing the neck cannot play or no hand holds.
VoicedCandidate voicedCandidate(const Voicing& voicing, const Neck& neck);

// Semitones the voices move between two chords, paired the cheapest way; 0 when either is silent.
int voiceMovement(const std::vector<int>& from, const std::vector<int>& to);

struct PathOptions {
    bool topVoiceByStep = false;
};

int stepCost(const VoicedCandidate& from, const VoicedCandidate& to, const PathOptions& options);
int shapeCostOf(const VoicedCandidate& candidate);

struct VoicedPath {
    std::vector<int> choice; // per chord the candidate chosen; -1 for a chord with none
    long long cost = 0;
};

// The cheapest path. A chord without candidates (a rest, or one its family cannot voice) is left out
// and its neighbours join across it.
VoicedPath planPath(const std::vector<std::vector<VoicedCandidate>>& candidates, const PathOptions& options = {});

// The cost of a given path, as planPath counts it.
long long pathCost(const std::vector<std::vector<VoicedCandidate>>& candidates, const std::vector<int>& choice,
                   const PathOptions& options = {});

// Candidates kept within a fret range: every played string at a fret from low to high (an open
// string counts as the capo's fret).
std::vector<VoicedCandidate> withinFrets(const std::vector<VoicedCandidate>& candidates, int low, int high);

} // namespace fretlore
