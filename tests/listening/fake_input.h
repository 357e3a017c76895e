/*
 * Stands in for an audio input in tests. start succeeds only when the input was constructed as
 * available and otherwise explains why. play hands the given samples to samplesArrived in pieces
 * of rate / 100 samples, 10 ms each, while the input runs.
 */
#pragma once
// An audio input that hands over samples made in the test, in the 10 ms buffers a device delivers.

#include "listening/qt/audio_input.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace fretlore::listening::tones {

class FakeInput : public AudioInput {
public:
    explicit FakeInput(bool available = true) : available_(available) {}
    bool start(QString* why) override
    {
        if (!available_ && why)
            *why = QStringLiteral("there is no audio input device");
        running_ = available_;
        return available_;
    }
    void stop() override { running_ = false; }
    bool running() const { return running_; }

    void play(const std::vector<float>& samples, int rate = 48000)
    {
        const std::size_t buffer = static_cast<std::size_t>(rate / 100);
        // running_ is checked before each piece, so nothing is sent before start or after stop.
        // For example, 1000 samples at 48000 go out as pieces of 480, 480 and 40.
        for (std::size_t at = 0; at < samples.size() && running_; at += buffer) {
            const std::vector<float> part(samples.begin() + static_cast<std::ptrdiff_t>(at),
                                          samples.begin() + static_cast<std::ptrdiff_t>(std::min(samples.size(), at + buffer)));
            emit samplesArrived(part, rate);
        }
    }

private:
    bool available_;
    bool running_ = false;
};

} // namespace fretlore::listening::tones
