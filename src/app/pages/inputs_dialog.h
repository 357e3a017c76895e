#pragma once
// "Inputs…" of the Options page: the audio input the tuner and the drills listen to, with a meter of
// its level, and the MIDI input shown on the neck and answered from.

#include "app/live_midi.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;

namespace fretlore {

namespace listening {
class AudioInput;
class LevelMeter;
} // namespace listening

class InputsDialog : public QDialog {
    Q_OBJECT
public:
    // Makes the input of a device name (empty: the system's default) for the meter.
    using InputMaker = std::function<std::unique_ptr<listening::AudioInput>(const QString& name)>;
    // The device names and readable MIDI ports to offer, with why when there are none.
    using Lister = std::function<QStringList(QString* why)>;

    InputsDialog(const QString& audioInput, const MidiInputChoice& midi, InputMaker makeInput, Lister audioDevices,
                 Lister midiPorts, QWidget* parent = nullptr);
    ~InputsDialog() override;

    QString audioInput() const;
    MidiInputChoice midiInput() const;

    QComboBox* audioBox() const { return audio_; }
    QComboBox* midiBox() const { return midi_; }
    listening::LevelMeter* meter() const { return meter_; }
    // Why the meter is still, or empty while it moves.
    QLabel* audioStatus() const { return audioStatus_; }
    QLabel* midiStatus() const { return midiStatus_; }
    // The input the meter listens to (tests hand it samples).
    listening::AudioInput* meteredInput() const { return input_.get(); }

signals:
    // A choice changed: keep it and follow it.
    void chosen(const QString& audioInput, const fretlore::MidiInputChoice& midi);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startMeter();
    void stopMeter();

    InputMaker makeInput_;
    QComboBox* audio_;
    QComboBox* midi_;
    listening::LevelMeter* meter_;
    QLabel* audioStatus_;
    QLabel* midiStatus_;
    std::unique_ptr<listening::AudioInput> input_;
};

} // namespace fretlore
