#pragma once
// The offline renderer: plays streams through the same FluidSynth engine as the built-in
// synthesizer, but into memory, as fast as it can and with every event at its exact frame. Each
// stream opened starts a new recording; all the repetitions of its buffer and the release tail
// after the final reset belong to it. The result is the same, sample for sample, on every run.

#include "sound/qt/synth_stream_service.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace fretlore::sound {

class OfflineRenderService : public SynthStreamService {
    Q_OBJECT
public:
    // 96,000 Hz: a 10 ms tick is 15 blocks of FluidSynth, so every event lands on its exact frame.
    static constexpr int kDefaultSampleRate = 96000;
    // The release tail rendered after the final reset ends when the sound has died away, at most
    // after this long.
    static constexpr int kMaxTailMs = 5000;

    explicit OfflineRenderService(QString soundFont = QString::fromUtf8(kDefaultSoundFont),
                                  int sampleRate = kDefaultSampleRate, QObject* parent = nullptr);
    ~OfflineRenderService() override;

    bool probe(int device) override;
    bool restart() override;

    // Takes the samples of a stream as they are rendered (16-bit, interleaved stereo); false stops
    // the render. Without a sink they are kept in recording().
    using SampleSink = std::function<bool(const std::int16_t* samples, std::size_t count)>;
    void setSink(SampleSink sink) { sink_ = std::move(sink); }
    // Told the frames of the current stream rendered so far, after every chunk.
    void setProgress(std::function<void(std::uint64_t frames)> progress) { progress_ = std::move(progress); }
    // The sink refused samples during the current stream; the rest of it was not rendered.
    bool sinkFailed() const { return sinkFailed_; }

    int sampleRate() const { return sampleRate_; }
    // Why the last open failed.
    QString errorString() const { return error_; }
    // The last stream as 16-bit samples, interleaved stereo, from its first event on (empty with a
    // sink).
    const std::vector<std::int16_t>& recording() const { return recording_; }
    std::uint64_t recordedFrames() const { return frames_; }

private:
    bool prepareStream() override;
    void streamClosing() override;
    // Renders and appends to out; true when every sample of it was silent.
    bool renderInto(std::vector<std::int16_t>& out, std::uint64_t frames);
    void deliver(const std::vector<std::int16_t>& samples);
    void renderTail();

    int sampleRate_;
    bool engineUsed_ = false;
    QString error_;
    std::vector<std::int16_t> recording_;
    std::uint64_t frames_ = 0;
    SampleSink sink_;
    std::function<void(std::uint64_t)> progress_;
    bool sinkFailed_ = false;
    std::vector<float> left_;
    std::vector<float> right_;
};

// Writes 16-bit stereo PCM into a RIFF/WAVE file as it comes. The file appears under its name only
// when finish() succeeds: a failed or abandoned render leaves nothing behind.
class WavFileWriter {
public:
    WavFileWriter(const QString& path, int sampleRate);
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Creates the file beside the target; a path that cannot be written fails here, before any
    // sample is rendered.
    bool open();
    bool append(const std::int16_t* samples, std::size_t count);
    // Writes the sizes into the header and puts the file in place.
    bool finish();
    // Why the last step failed.
    QString errorString() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

// Writes 16-bit stereo PCM as a RIFF/WAVE file; the file appears only when it is complete.
bool writeWavFile(const QString& path, const std::vector<std::int16_t>& interleaved, int sampleRate,
                  QString* error = nullptr);

} // namespace fretlore::sound
