/*
 * Reports a note once per holding: push collects voiced frames while their nearest note stays the
 * same, answers once they span the hold, and restarts through reset on silence or a new note.
 */
#include "listening/steady_note.h"

#include <numeric>

namespace fretlore::listening {

SteadyNote::SteadyNote(double a4, double holdSeconds) : a4_(a4), hold_(holdSeconds)
{
    frequencyOf(69, a4); // checks the reference
}

void SteadyNote::setReference(double a4)
{
    frequencyOf(69, a4);
    a4_ = a4;
    reset();
}

void SteadyNote::reset()
{
    number_.reset();
    taken_ = false;
    hz_.clear();
}

double SteadyNote::meanHz() const
{
    return hz_.empty() ? 0.0 : std::accumulate(hz_.begin(), hz_.end(), 0.0) / static_cast<double>(hz_.size());
}

std::optional<HeardNote> SteadyNote::push(const PitchFrame& frame)
{
    if (!frame.voiced()) {
        reset();
        return std::nullopt;
    }
    const HeardNote heard = nearestNote(frame.hz, a4_);
    if (!number_ || *number_ != heard.number) {
        reset();
        number_ = heard.number;
        since_ = frame.time;
    }
    hz_.push_back(frame.hz);
    // The small margin lets a frame landing exactly holdSeconds after the first complete the hold
    // despite rounding in frame times.
    if (taken_ || frame.time - since_ < hold_ - 1e-9)
        return std::nullopt;
    taken_ = true;
    return nearestNote(meanHz(), a4_);
}

} // namespace fretlore::listening
