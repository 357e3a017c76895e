/*
 * Captures audio and turns it into pitch frames. The capture module is looked for and loaded once
 * per process, and its entry function, or the reason it failed, is kept in statics for every later
 * call. DeviceInput makes its backend on the first start and keeps it for later starts; the
 * backend's sink copies each buffer into buffer_ and re-emits it as samplesArrived.
 * inputDeviceNames makes a short-lived backend only to list devices. PitchListener feeds each
 * arriving buffer to a PitchDetector it makes lazily, and emits one framed signal per frame.
 */
#include "listening/qt/audio_input.h"

#include "listening/qt/capture_backend.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace fretlore::listening {

namespace {

// The module beside the program (the build folder) or where the install puts it.
CaptureEntry captureEntry(QString* why)
{
    // Cached across calls: the search runs only on the first call, so a module installed later is
    // not found until the program restarts.
    static CaptureEntry entry = nullptr;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const QString file = QStringLiteral("libfretlore_capture.so");
        // The program's own folder is tried before the install folder, so a freshly built module
        // wins over an installed one.
        const QStringList places = {QCoreApplication::applicationDirPath() + QLatin1Char('/') + file,
                                    QStringLiteral(FRETLORE_CAPTURE_DIR "/") + file};
        for (const QString& path : places) {
            if (!QFile::exists(path))
                continue;
            QLibrary library(path);
            // A load error is recorded but the next place is still tried; a later success leaves
            // entry set and the message unused.
            if (!library.load()) {
                failure = QStringLiteral("the audio input module cannot be loaded: %1").arg(library.errorString());
                continue;
            }
            // The resolved pointer stays callable after library goes out of scope, because
            // QLibrary's destructor does not unload the module.
            entry = reinterpret_cast<CaptureEntry>(library.resolve(kCaptureEntry));
            if (entry)
                break;
        }
        // No file existed at either place, so nothing set failure; report the module as missing
        // instead.
        if (!entry && failure.isEmpty())
            failure = QStringLiteral("the audio input module (%1) is not installed").arg(file);
    }
    if (!entry && why)
        *why = failure;
    return entry;
}

} // namespace

DeviceInput::DeviceInput(QString name, QObject* parent) : AudioInput(parent), name_(std::move(name)) {}

DeviceInput::~DeviceInput() { stop(); }

bool DeviceInput::start(QString* why)
{
    // The backend is made once and reused, so a restart after stop() only reopens it.
    if (!backend_) {
        const CaptureEntry entry = captureEntry(why);
        if (!entry)
            return false;
        backend_.reset(entry());
    }
    // The lambda captures this, so it must not outlive this object; stop() and the destructor
    // close the backend, which drops the sink.
    const QString failure = backend_->open(name_, [this](const float* samples, std::size_t count, int rate) {
        buffer_.assign(samples, samples + count);
        emit samplesArrived(buffer_, rate);
    });
    if (!failure.isEmpty()) {
        if (why)
            *why = failure;
        return false;
    }
    return true;
}

void DeviceInput::stop()
{
    if (backend_)
        backend_->close();
}

QStringList inputDeviceNames(QString* why)
{
    const CaptureEntry entry = captureEntry(why);
    if (!entry)
        return {};
    // A throwaway backend owned here, destroyed on return; it is not the one DeviceInput keeps.
    const std::unique_ptr<CaptureBackend> backend(entry());
    const QStringList names = backend->inputNames();
    // When entry is null, captureEntry has already filled why; this only covers a loaded module
    // that finds no devices.
    if (names.isEmpty() && why)
        *why = QStringLiteral("there is no audio input device");
    return names;
}

PitchListener::PitchListener(AudioInput* input, QObject* parent) : QObject(parent)
{
    connect(input, &AudioInput::samplesArrived, this, &PitchListener::take);
}

// Dropping the detector makes take() build a fresh one on the next buffer, so timing restarts from
// that buffer.
void PitchListener::restart() { detector_.reset(); }

void PitchListener::take(const std::vector<float>& samples, int sampleRate)
{
    // Built on the first buffer, and rebuilt whenever the backend reports a different rate.
    if (!detector_ || detector_->sampleRate() != sampleRate) {
        try {
            detector_.emplace(sampleRate);
        } catch (const std::out_of_range&) {
            detector_.reset();
            return;
        }
    }
    // Kept as a member so its capacity is reused from buffer to buffer.
    frames_.clear();
    detector_->feed(samples, frames_);
    for (const PitchFrame& frame : frames_)
        emit framed(frame);
}

} // namespace fretlore::listening
