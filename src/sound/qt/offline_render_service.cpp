#include "sound/qt/offline_render_service.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace fretlore::sound {

namespace {

constexpr std::uint64_t kChunkFrames = 8192;

std::int16_t toPcm16(float v)
{
    const float scaled = std::round(v * 32767.0f);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

} // namespace

OfflineRenderService::OfflineRenderService(QString soundFont, int sampleRate, QObject* parent)
    : MidiStreamService(parent), soundFont_(std::move(soundFont)), sampleRate_(sampleRate)
{}

OfflineRenderService::~OfflineRenderService() = default;

QStringList OfflineRenderService::outputNames() { return {QStringLiteral("Built-in synthesizer")}; }

bool OfflineRenderService::ensureEngine()
{
    if (engine_)
        return true;
    if (!QFileInfo(soundFont_).isReadable()) {
        error_ = QStringLiteral("the SoundFont %1 cannot be read").arg(soundFont_);
        return false;
    }
    auto engine = std::make_unique<SynthEngine>();
    std::string why;
    if (!engine->load(soundFont_.toStdString(), sampleRate_, &why)) {
        error_ = QString::fromStdString(why);
        return false;
    }
    engine->onPosition = [this] { post(Notification::Position); };
    engine->onDone = [this] { post(Notification::Done); };
    engine_ = std::move(engine);
    return true;
}

bool OfflineRenderService::probe(int device) { return device == -1 && ensureEngine(); }

bool OfflineRenderService::open(int device)
{
    if (device != -1 || streamOpen_)
        return false;
    // Every recording starts from a synthesizer that has played nothing: a reset leaves the effect
    // units' modulation where it was, and the recording would depend on the streams before it.
    if (engineUsed_)
        engine_.reset();
    if (!ensureEngine())
        return false;
    engineUsed_ = true;
    recording_.clear();
    streamOpen_ = true;
    queued_ = false;
    ticksPerQuarter_ = kTicksPerQuarter;
    post(Notification::Opened);
    return true;
}

bool OfflineRenderService::setTimeDivision(int ticksPerQuarter)
{
    if (!streamOpen_ || ticksPerQuarter <= 0)
        return false;
    ticksPerQuarter_ = ticksPerQuarter;
    return true;
}

bool OfflineRenderService::reset()
{
    if (!streamOpen_)
        return false;
    engine_->allNotesOff();
    return true;
}

bool OfflineRenderService::queue(const StreamBuffer& buffer)
{
    if (!streamOpen_)
        return false;
    pending_ = buffer;
    queued_ = true;
    return true;
}

bool OfflineRenderService::renderFrames(std::uint64_t frames)
{
    std::vector<float> left(static_cast<std::size_t>(frames));
    std::vector<float> right(static_cast<std::size_t>(frames));
    engine_->render(left.data(), right.data(), static_cast<int>(frames));
    recording_.reserve(recording_.size() + 2 * frames);
    bool silent = true;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::int16_t l = toPcm16(left[i]);
        const std::int16_t r = toPcm16(right[i]);
        silent = silent && l == 0 && r == 0;
        recording_.push_back(l);
        recording_.push_back(r);
    }
    return silent;
}

bool OfflineRenderService::restart()
{
    if (!streamOpen_)
        return false;
    if (!queued_)
        return true;
    queued_ = false;
    engine_->start(pending_, ticksPerQuarter_);
    // Up to the last event's frame, and that event sent: the buffer is then played to its end.
    while (engine_->playing()) {
        const std::uint64_t now = engine_->renderedFrames();
        const std::uint64_t end = engine_->endFrame();
        renderFrames(std::min(end > now ? end - now : 0, kChunkFrames));
    }
    return true;
}

bool OfflineRenderService::stop()
{
    if (!streamOpen_)
        return false;
    const bool wasPlaying = engine_->cancel();
    if (wasPlaying || queued_) {
        queued_ = false;
        post(Notification::Done);
    }
    return true;
}

void OfflineRenderService::renderTail()
{
    const std::size_t streamEnd = recordedFrames();
    const std::uint64_t window = static_cast<std::uint64_t>(sampleRate_) / 20; // 50 ms
    const std::uint64_t limit = static_cast<std::uint64_t>(sampleRate_) * kMaxTailMs / 1000;
    std::uint64_t rendered = 0;
    while (rendered < limit) {
        const bool quiet = renderFrames(window);
        rendered += window;
        if (quiet)
            break;
    }
    // Drop the silent end, but never cut into the stream itself.
    std::size_t keep = recording_.size();
    while (keep > 2 * streamEnd && recording_[keep - 1] == 0 && recording_[keep - 2] == 0)
        keep -= 2;
    recording_.resize(keep);
}

bool OfflineRenderService::close()
{
    if (!streamOpen_)
        return false;
    engine_->cancel();
    queued_ = false;
    pending_.clear();
    renderTail();
    streamOpen_ = false;
    post(Notification::Closed);
    return true;
}

bool writeWavFile(const QString& path, const std::vector<std::int16_t>& interleaved, int sampleRate, QString* error)
{
    const quint32 dataBytes = static_cast<quint32>(interleaved.size() * sizeof(std::int16_t));
    QByteArray bytes;
    bytes.reserve(44 + static_cast<int>(dataBytes));
    auto u32 = [&bytes](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&bytes](quint16 v) {
        bytes.append(static_cast<char>(v & 0xFF));
        bytes.append(static_cast<char>((v >> 8) & 0xFF));
    };
    const quint16 channels = 2;
    const quint16 bits = 16;
    bytes.append("RIFF", 4);
    u32(36 + dataBytes);
    bytes.append("WAVE", 4);
    bytes.append("fmt ", 4);
    u32(16);
    u16(1); // PCM
    u16(channels);
    u32(static_cast<quint32>(sampleRate));
    u32(static_cast<quint32>(sampleRate) * channels * bits / 8);
    u16(channels * bits / 8);
    u16(bits);
    bytes.append("data", 4);
    u32(dataBytes);
    for (std::int16_t s : interleaved)
        u16(static_cast<quint16>(s));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace fretlore::sound
