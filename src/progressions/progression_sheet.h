#pragma once
// The printed sheet of a voice-led progression: titled with the key and the capo, each voiced chord's
// box in order.

#include "diagrams/sheets.h"
#include "progressions/planner.h"

#include <string>

namespace fretlore {

// "TITLE - Eb major, capo 3" (no title: the key first). Rests and chords without a voicing have no box.
ChordSheet progressionSheet(const PlannedProgression& plan, const std::string& title, Paper paper = Paper::A4);

} // namespace fretlore
