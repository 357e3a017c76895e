#pragma once
// Output item 0, "Built-in synthesizer": FluidSynth with the General MIDI SoundFont, heard through
// FluidSynth's audio driver. The stream's events are sent from the audio thread at their frames,
// so their timing does not depend on the UI thread at all.

#include "sound/qt/synth_stream_service.h"

#include <QString>
#include <QTimer>

namespace fretlore::sound {

class BuiltinSynthService : public SynthStreamService {
    Q_OBJECT
public:
    // The audio drivers tried in this order (those that this FluidSynth has); the environment
    // variable FRETLORE_AUDIO_DRIVER names a single one instead.
    static QStringList driverOrder();

    explicit BuiltinSynthService(QString soundFont = QString::fromUtf8(kDefaultSoundFont), QObject* parent = nullptr);
    ~BuiltinSynthService() override;

    bool probe(int device) override;
    bool restart() override;

    // Whether the last audio rendered was silent (release tails over); true when nothing runs.
    bool isSilent() const;
    // The audio driver that is running, empty when none is.
    QString driverName() const { return driverName_; }

    // How long the audio driver stays open after the last stream has closed.
    static constexpr int kIdleCloseMs = 10000;

private:
    bool prepareStream() override;
    void streamClosing() override;
    bool ensureDriver();
    void closeDriver();

    QString driverName_;
    QTimer idleTimer_;
};

} // namespace fretlore::sound
