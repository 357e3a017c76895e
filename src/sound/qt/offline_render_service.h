#pragma once
// The offline renderer: plays streams through the same FluidSynth engine as the built-in
// synthesizer, but into memory, as fast as it can and with every event at its exact frame. Each
// stream opened starts a new recording; all the repetitions of its buffer and the release tail
// after the final reset belong to it. The result is the same, sample for sample, on every run.

#include "sound/qt/midi_stream_service.h"
#include "sound/qt/synth_engine.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace fretlore::sound {

class OfflineRenderService : public MidiStreamService {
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

    QStringList outputNames() override;
    int deviceCount() override { return 0; }
    bool probe(int device) override;
    bool open(int device) override;
    bool setTimeDivision(int ticksPerQuarter) override;
    bool reset() override;
    bool queue(const StreamBuffer& buffer) override;
    bool restart() override;
    bool stop() override;
    bool close() override;

    int sampleRate() const { return sampleRate_; }
    // Why the last open failed.
    QString errorString() const { return error_; }
    // The last stream as 16-bit samples, interleaved stereo, from its first event on.
    const std::vector<std::int16_t>& recording() const { return recording_; }
    std::size_t recordedFrames() const { return recording_.size() / 2; }
    bool streamOpen() const { return streamOpen_; }

private:
    bool ensureEngine();
    // Renders and records; true when every sample of it was silent.
    bool renderFrames(std::uint64_t frames);
    void renderTail();

    QString soundFont_;
    int sampleRate_;
    std::unique_ptr<SynthEngine> engine_;
    bool engineUsed_ = false;
    QString error_;
    bool streamOpen_ = false;
    bool queued_ = false;
    StreamBuffer pending_;
    int ticksPerQuarter_ = kTicksPerQuarter;
    std::vector<std::int16_t> recording_;
};

// Writes 16-bit stereo PCM as a RIFF/WAVE file; the file appears only when it is complete.
bool writeWavFile(const QString& path, const std::vector<std::int16_t>& interleaved, int sampleRate,
                  QString* error = nullptr);

} // namespace fretlore::sound
