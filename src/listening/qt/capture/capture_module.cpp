// The capture backend through Qt Multimedia's audio source (see capture_backend.h).

#include "listening/qt/capture_backend.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <memory>
#include <vector>

namespace fretlore::listening {

namespace {

// Reads the chosen Qt audio device and hands the sink mono floats, averaging channels when the
// device only offers its preferred format.
class MultimediaCapture : public CaptureBackend {
public:
    ~MultimediaCapture() override { close(); }

    // Devices are matched by description, so two devices with the same description appear once.
    QStringList inputNames() override
    {
        QStringList names;
        const QAudioDevice preferred = QMediaDevices::defaultAudioInput();
        if (!preferred.isNull())
            names << preferred.description();
        for (const QAudioDevice& device : QMediaDevices::audioInputs())
            if (!names.contains(device.description()))
                names << device.description();
        return names;
    }

    // Closes any earlier source first, so reopening replaces it rather than adding a second one.
    QString open(const QString& name, Sink sink) override
    {
        close();
        QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (!name.isEmpty()) {
            device = {};
            // Without a break, the last device with a matching description is the one used.
            for (const QAudioDevice& d : QMediaDevices::audioInputs())
                if (d.description() == name)
                    device = d;
            if (device.isNull())
                return QStringLiteral("there is no audio input \"%1\"").arg(name);
        }
        if (device.isNull())
            return QStringLiteral("there is no audio input device");
        // The fallback when the device supports neither 48 kHz nor 44.1 kHz mono float; deliver()
        // then downmixes whatever channels this has.
        QAudioFormat format = device.preferredFormat();
        for (const int rate : {48000, 44100}) {
            QAudioFormat wanted;
            wanted.setSampleRate(rate);
            wanted.setChannelCount(1);
            wanted.setSampleFormat(QAudioFormat::Float);
            if (device.isFormatSupported(wanted)) {
                format = wanted;
                break;
            }
        }
        if (!format.isValid())
            return QStringLiteral("the audio input \"%1\" offers no format to listen in").arg(device.description());
        source_ = std::make_unique<QAudioSource>(device, format);
        // 40 ms of audio; at 48 kHz mono float that is 1920 samples, or 7680 bytes.
        source_->setBufferSize(format.bytesForDuration(40000));
        io_ = source_->start();
        // On failure the source is dropped at once, so close() and deliver() see no half-open
        // state.
        if (!io_ || source_->error() != QAudio::NoError) {
            const QAudio::Error error = source_->error();
            source_.reset();
            io_ = nullptr;
            return error == QAudio::OpenError
                       ? QStringLiteral("the audio input \"%1\" is busy or may not be used").arg(device.description())
                       : QStringLiteral("the audio input \"%1\" cannot be opened").arg(device.description());
        }
        sink_ = std::move(sink);
        format_ = format;
        // io_ is the context object, so the connection ends when the source, and with it io_, is
        // destroyed.
        QObject::connect(io_, &QIODevice::readyRead, io_, [this] { deliver(); });
        return {};
    }

    void close() override
    {
        if (source_)
            source_->stop();
        source_.reset();
        io_ = nullptr;
        // Clearing the sink makes any late deliver() return at once.
        sink_ = {};
    }

private:
    void deliver()
    {
        if (!io_ || !sink_)
            return;
        const QByteArray bytes = io_->readAll();
        const int channels = format_.channelCount();
        const int bytesPerFrame = format_.bytesPerFrame();
        if (bytesPerFrame <= 0 || channels <= 0)
            return;
        // Whole frames only: stereo float has 8 bytes per frame, so 1000 bytes give 125 frames.
        const qsizetype frames = bytes.size() / bytesPerFrame;
        mono_.resize(static_cast<std::size_t>(frames));
        const char* data = bytes.constData();
        for (qsizetype i = 0; i < frames; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += format_.normalizedSampleValue(data + i * bytesPerFrame + c * format_.bytesPerSample());
            mono_[static_cast<std::size_t>(i)] = sum / static_cast<float>(channels);
        }
        sink_(mono_.data(), mono_.size(), format_.sampleRate());
    }

    std::unique_ptr<QAudioSource> source_;
    QIODevice* io_ = nullptr;
    Sink sink_;
    QAudioFormat format_;
    std::vector<float> mono_;
};

} // namespace

} // namespace fretlore::listening

// The exported name must match kCaptureEntry; the caller owns the returned backend and deletes it.
extern "C" Q_DECL_EXPORT fretlore::listening::CaptureBackend* fretloreCaptureBackend()
{
    return new fretlore::listening::MultimediaCapture;
}
