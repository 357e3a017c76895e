#pragma once
// Where heard samples come from: the capture device of the system, or (in tests and wherever there
// is none) a source that hands over samples made elsewhere. A PitchListener turns either into frames.

#include "listening/pitch_detector.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace fretlore::listening {

class CaptureBackend;

class AudioInput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts listening; false, with why in a few words, when there is nothing to listen to.
    virtual bool start(QString* why) = 0;
    virtual void stop() = 0;

signals:
    // Mono samples, full scale ±1, on the window's thread.
    void samplesArrived(const std::vector<float>& samples, int sampleRate);
};

// The system's capture device of that name (empty: the default) through the capture module, which is
// loaded on the first start.
class DeviceInput : public AudioInput {
    Q_OBJECT
public:
    explicit DeviceInput(QString name = {}, QObject* parent = nullptr);
    ~DeviceInput() override;
    bool start(QString* why) override;
    void stop() override;

private:
    QString name_;
    std::unique_ptr<CaptureBackend> backend_;
    std::vector<float> buffer_;
};

// The capture devices' names, the default first; empty, with why, when there are none or the capture
// module cannot be loaded.
QStringList inputDeviceNames(QString* why = nullptr);

// Frames of the samples of an input, with a detector made afresh when the rate changes.
class PitchListener : public QObject {
    Q_OBJECT
public:
    explicit PitchListener(AudioInput* input, QObject* parent = nullptr);
    // Frames are timed from the first sample heard.
    void restart();

signals:
    void framed(const fretlore::listening::PitchFrame& frame);

private:
    void take(const std::vector<float>& samples, int sampleRate);

    std::optional<PitchDetector> detector_;
    std::vector<PitchFrame> frames_;
};

} // namespace fretlore::listening
