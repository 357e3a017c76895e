#pragma once
// The capture device behind the audio input: built as a module of its own (with Qt Multimedia and its
// twenty-odd libraries) and opened when listening first starts, so that the window's start never
// loads them. The module exports one function, kCaptureEntry, that makes a backend.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

namespace fretlore::listening {

class CaptureBackend {
public:
    // Mono samples (full scale ±1) at their rate, on the thread that opened the input.
    using Sink = std::function<void(const float* samples, std::size_t count, int sampleRate)>;

    virtual ~CaptureBackend() = default;
    // The capture devices by name, the system's default first.
    virtual QStringList inputNames() = 0;
    // Listens to the named device (empty: the default), mono at 48 or 44.1 kHz when it offers them.
    // Empty when listening began, else why not, in a few words.
    virtual QString open(const QString& name, Sink sink) = 0;
    virtual void close() = 0;
};

using CaptureEntry = CaptureBackend* (*)();
inline constexpr const char* kCaptureEntry = "fretloreCaptureBackend";

} // namespace fretlore::listening
