#pragma once
// The program's output: device -1 is the built-in synthesizer, devices 0 and above are the ALSA
// sequencer's output ports. Each stream goes to the service of its device; the notifications of
// both arrive here.

#include "sound/qt/alsa_sequencer_service.h"
#include "sound/qt/builtin_synth_service.h"

namespace fretlore::sound {

class SystemMidiService : public MidiStreamService {
    Q_OBJECT
public:
    explicit SystemMidiService(QString soundFont = QString::fromUtf8(kDefaultSoundFont), QObject* parent = nullptr);
    ~SystemMidiService() override;

    QStringList outputNames() override;
    int deviceCount() override;
    bool probe(int device) override;
    bool open(int device) override;
    bool setTimeDivision(int ticksPerQuarter) override;
    bool reset() override;
    bool queue(const StreamBuffer& buffer) override;
    bool restart() override;
    bool stop() override;
    bool close() override;

    BuiltinSynthService& builtin() { return builtin_; }

private:
    MidiStreamService* serviceFor(int device);

    BuiltinSynthService builtin_;
    AlsaSequencerService alsa_;
    MidiStreamService* current_ = nullptr;
};

// The one output of the running program, created on first use and owned by the application object.
SystemMidiService* systemMidiService();

} // namespace fretlore::sound
