#pragma once
// Pitch detection by YIN (de Cheveigné and Kawahara, 2002), fed with sample buffers of any size.
//
// Every hop of 10 ms the detector looks at the last frame of samples: a window of 40 ms compared
// with itself shifted by every lag from 1/1500 s to 1/29 s. The squared difference at each lag is
// computed through one FFT of the frame (the cross term as a correlation, the energies from running
// sums), then normalised by its running mean, so that small lags do not win by default. The period
// is the first lag whose normalised difference dips below 0.15, followed down to its local minimum;
// a parabola through that minimum and its two neighbours places it between samples, which is what
// makes a cent of accuracy possible at the short periods of high notes. The confidence is one minus
// the normalised difference there: 1 for a perfectly periodic frame, near 0 for noise.
//
// Taking the first dip rather than the deepest keeps a tone whose fundamental is weaker than its
// harmonics at its own octave: the difference at the true period is near zero whatever the mix of
// harmonics, and every lag below it leaves part of the waveform unmatched.
//
// Besides the frames the detector keeps a peak envelope in blocks of 5 ms, from which onsets are
// found (see segmentation.h).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace fretlore::listening {

struct PitchFrame {
    double start = 0;      // seconds, where the frame's window begins
    double time = 0;       // seconds, the middle of the window
    double hz = 0;         // 0 when no period was found
    double confidence = 0; // 0..1
    double level = 0;      // RMS of the window, 1 for a full-scale square wave

    // A pitch to take: periodic enough and louder than the silence floor.
    bool voiced() const;
};

// The peak envelope: the largest magnitude in each block; and the same of the sample-to-sample
// difference, where the click of a string struck again stands out over the note still ringing.
struct Envelope {
    double blockSeconds = 0;
    std::vector<float> peaks;
    std::vector<float> edges;
};

inline constexpr double kVoicedConfidence = 0.8;
inline constexpr double kSilenceLevel = 0.001; // about -60 dB

class PitchDetector {
public:
    // Throws std::out_of_range for a sample rate outside 8000..192000.
    explicit PitchDetector(int sampleRate);
    ~PitchDetector();
    PitchDetector(PitchDetector&&) noexcept;
    PitchDetector& operator=(PitchDetector&&) noexcept;

    int sampleRate() const { return sampleRate_; }
    int hop() const { return hop_; }
    int frameLength() const { return frameLength_; }

    // Adds mono samples (full scale ±1) and appends a frame for every hop that became complete.
    void feed(std::span<const float> samples, std::vector<PitchFrame>& frames);
    const Envelope& envelope() const { return envelope_; }
    // Samples fed so far.
    std::int64_t fed() const { return fed_; }

    // One frame of frameLength() samples, on its own; its times count from the frame's start.
    PitchFrame analyse(std::span<const float> frame);

private:
    struct Work;

    int sampleRate_;
    int shortestLag_;
    int longestLag_;
    int window_;
    int frameLength_;
    int hop_;
    int block_;
    std::vector<float> pending_;
    std::int64_t consumed_ = 0; // samples dropped from the front of pending_
    std::int64_t fed_ = 0;
    Envelope envelope_;
    float blockPeak_ = 0;
    float blockEdge_ = 0;
    float previous_ = 0;
    int blockFill_ = 0;
    std::unique_ptr<Work> work_;
};

// The frames and the envelope of a whole recording.
struct Analysis {
    int sampleRate = 0;
    int hop = 0;
    int frameLength = 0;
    std::vector<PitchFrame> frames;
    Envelope envelope;
    double seconds = 0;
};
Analysis analyse(std::span<const float> samples, int sampleRate);

} // namespace fretlore::listening
