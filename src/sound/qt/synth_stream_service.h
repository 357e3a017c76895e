#pragma once
// What the built-in synthesizer and the offline renderer have in common: one FluidSynth engine
// loaded on first use, a single output ("Built-in synthesizer", device -1), and the stream's
// bookkeeping (open, the queued buffer, its time division, done exactly once per buffer, closed).
// They differ in where the audio goes, which the subclasses say through the hooks below.

#include "sound/qt/midi_stream_service.h"
#include "sound/qt/synth_engine.h"

#include <QString>

#include <memory>

namespace fretlore::sound {

class SynthStreamService : public MidiStreamService {
    Q_OBJECT
public:
    QStringList outputNames() override;
    int deviceCount() override { return 0; }
    bool open(int device) override;
    bool setTimeDivision(int ticksPerQuarter) override;
    bool reset() override;
    bool queue(const StreamBuffer& buffer) override;
    bool stop() override;
    bool close() override;

    bool streamOpen() const { return streamOpen_; }

protected:
    SynthStreamService(QString soundFont, int sampleRate, QObject* parent);
    ~SynthStreamService() override;

    // Loads the engine unless it is loaded; false, with the reason in error when given, if it fails.
    bool ensureEngine(QString* error = nullptr);
    // Gets the engine ready for a new stream on device -1; false refuses the open.
    virtual bool prepareStream() = 0;
    // Runs when a closing stream's buffer has been dropped, before closed() is posted.
    virtual void streamClosing() = 0;
    // The buffer queued since the last restart, handed over once; null when there is none.
    const StreamBuffer* takeQueued();

    std::unique_ptr<SynthEngine> engine_;
    int ticksPerQuarter_ = kTicksPerQuarter;

private:
    QString soundFont_;
    int sampleRate_;
    bool streamOpen_ = false;
    bool queued_ = false;
    StreamBuffer pending_;
};

} // namespace fretlore::sound
