#pragma once
// Notes from the frames of a recording. A note is a run of voiced frames whose pitch stays within
// 60 cents of the run's median; a run is also cut where the envelope shows a new attack (the same
// note struck again). A note's onset is that attack when one lies just before its first frame
// (within one frame length), else a quarter window into its first frame, where a change of pitch
// without an attack takes over the frame. Its frequency is the median of its frames, the first two
// (which may still hold the note before) left out when there are enough.

#include "listening/pitch_detector.h"

#include <vector>

namespace fretlore::listening {

struct SegmentedNote {
    double start = 0; // seconds
    double end = 0;
    double hz = 0;
};

// Times of attacks in the envelope, seconds: a block 6 dB above every block of the 40 ms before it,
// in either envelope, above the silence floor.
std::vector<double> onsets(const Envelope& envelope);

std::vector<SegmentedNote> segmentNotes(const Analysis& analysis);

} // namespace fretlore::listening
