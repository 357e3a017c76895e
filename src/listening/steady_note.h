#pragma once
// A note taken from the frames once it has been held: every voiced frame for holdSeconds naming the
// same note. Drills and the tuner take notes this way, so that the attack of a string (often sharp,
// and sometimes an octave off for a moment) and the slide to a fret are not taken for the note.

#include "listening/pitch_detector.h"
#include "listening/tone.h"

#include <optional>
#include <vector>

namespace fretlore::listening {

inline constexpr double kHoldSeconds = 0.150;

class SteadyNote {
public:
    explicit SteadyNote(double a4 = kDefaultA4, double holdSeconds = kHoldSeconds);

    // The held note with its mean deviation, once per holding: the frame that completes the hold
    // returns it, the frames after it nothing until another note (or silence) breaks the hold.
    std::optional<HeardNote> push(const PitchFrame& frame);
    // True from the frame that completed a hold until the hold breaks.
    bool holding() const { return taken_; }
    // The frequency of the frames of the holding, as pushed so far (0 without one).
    double meanHz() const;
    void reset();
    void setReference(double a4);

private:
    double a4_;
    double hold_;
    std::optional<int> number_;
    double since_ = 0;
    bool taken_ = false;
    std::vector<double> hz_;
};

} // namespace fretlore::listening
