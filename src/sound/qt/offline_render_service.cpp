/*
 * Renders queued stream buffers through the synthesizer engine on the caller's thread and turns
 * its float output into 16-bit interleaved stereo, which goes either to a sink or into an
 * in-memory recording. prepareStream gives each stream a freshly loaded engine and clears the
 * per-stream counters. restart plays one queued buffer up to its last event. streamClosing appends
 * the release tail. All output passes through deliver, which counts frames, reports progress and,
 * once the sink refuses, drops everything after. WavFileWriter writes a placeholder header,
 * appends little-endian samples and patches the sizes before committing its file.
 */
#include "sound/qt/offline_render_service.h"

#include "support/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fretlore::sound {

namespace {

// Frames per pass of restart's loop: a chunk holds at most 16,384 samples, and progress is
// reported after each one.
constexpr std::uint64_t kChunkFrames = 8192;

std::int16_t toPcm16(float v)
{
    const float scaled = std::round(v * 32767.0f);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

} // namespace

OfflineRenderService::OfflineRenderService(QString soundFont, int sampleRate, QObject* parent)
    : SynthStreamService(std::move(soundFont), sampleRate, parent), sampleRate_(sampleRate)
{}

OfflineRenderService::~OfflineRenderService() = default;

// Only the built-in synthesizer id -1 is accepted, and probing loads the engine, so an unreadable
// SoundFont fails here with its reason left in error_.
bool OfflineRenderService::probe(int device) { return device == -1 && ensureEngine(&error_); }

bool OfflineRenderService::prepareStream()
{
    // Every recording starts from a synthesizer that has played nothing: a reset leaves the effect
    // units' modulation where it was, and the recording would depend on the streams before it.
    if (engineUsed_)
        engine_.reset();
    // After the reset engine_ is null, so this builds a new engine and loads the SoundFont again.
    if (!ensureEngine(&error_))
        return false;
    engineUsed_ = true;
    // Cleared so that recording(), recordedFrames() and sinkFailed() describe only the stream
    // being opened.
    recording_.clear();
    frames_ = 0;
    sinkFailed_ = false;
    return true;
}

// Reuses left_ and right_ as scratch and appends L,R pairs, so out grows by 2 * frames. The engine
// sends each event whose frame falls within this render. Zero frames appends nothing and reports
// silence.
bool OfflineRenderService::renderInto(std::vector<std::int16_t>& out, std::uint64_t frames)
{
    const auto n = static_cast<std::size_t>(frames);
    left_.resize(n);
    right_.resize(n);
    engine_->render(left_.data(), right_.data(), static_cast<int>(n));
    bool silent = true;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int16_t l = toPcm16(left_[i]);
        const std::int16_t r = toPcm16(right_[i]);
        silent = silent && l == 0 && r == 0;
        out.push_back(l);
        out.push_back(r);
    }
    return silent;
}

// frames_ counts only accepted samples, halved because they are interleaved stereo. Progress is
// told after every accepted chunk, even an empty one.
void OfflineRenderService::deliver(const std::vector<std::int16_t>& samples)
{
    if (sinkFailed_)
        return;
    if (sink_) {
        if (!sink_(samples.data(), samples.size())) {
            sinkFailed_ = true;
            return;
        }
    } else {
        recording_.insert(recording_.end(), samples.begin(), samples.end());
    }
    frames_ += samples.size() / 2;
    if (progress_)
        progress_(frames_);
}

bool OfflineRenderService::restart()
{
    if (!streamOpen())
        return false;
    const StreamBuffer* buffer = takeQueued();
    // Nothing queued is not a failure; nothing is rendered.
    if (!buffer)
        return true;
    // The engine clock is not reset between buffers of one stream, so each repetition starts at
    // the frame where the previous one ended.
    engine_->start(*buffer, ticksPerQuarter_);
    // Up to the last event's frame, and that event sent: the buffer is then played to its end.
    std::vector<std::int16_t> chunk;
    chunk.reserve(2 * kChunkFrames);
    while (engine_->playing() && !sinkFailed_) {
        const std::uint64_t now = engine_->renderedFrames();
        const std::uint64_t end = engine_->endFrame();
        chunk.clear();
        // Renders at most up to the last event's frame. For example, with 20,000 frames left the
        // chunks are 8192, 8192 and 3616. A final zero-frame render then sends the events at the
        // end frame, and the engine stops playing, which ends the loop.
        renderInto(chunk, std::min(end > now ? end - now : 0, kChunkFrames));
        deliver(chunk);
    }
    if (sinkFailed_) {
        // Drops the unplayed events so that the engine does not finish this buffer later.
        engine_->cancel();
        return false;
    }
    return true;
}

void OfflineRenderService::renderTail()
{
    if (sinkFailed_)
        return;
    // At 96,000 Hz the window is 4,800 frames and the limit 480,000, so at most 100 windows are
    // rendered. The loop stops at the first window whose samples all round to zero.
    const std::uint64_t window = static_cast<std::uint64_t>(sampleRate_) / 20; // 50 ms
    const std::uint64_t limit = static_cast<std::uint64_t>(sampleRate_) * kMaxTailMs / 1000;
    std::vector<std::int16_t> tail;
    std::uint64_t rendered = 0;
    while (rendered < limit) {
        const bool quiet = renderInto(tail, window);
        rendered += window;
        if (quiet)
            break;
    }
    // Drop the silent end of the tail; the stream before it is never cut.
    std::size_t keep = tail.size();
    // Trims whole zero frames, two samples at a time, so that L,R pairs stay aligned; a tail that
    // is silent throughout becomes empty.
    while (keep >= 2 && tail[keep - 1] == 0 && tail[keep - 2] == 0)
        keep -= 2;
    tail.resize(keep);
    deliver(tail);
}

// close() calls this after cancelling the buffer, so the tail holds the release of the notes that
// were sounding then.
void OfflineRenderService::streamClosing() { renderTail(); }

namespace {

constexpr int kWavHeaderBytes = 44;
constexpr quint16 kWavChannels = 2;
constexpr quint16 kWavBits = 16;

// Builds the 44-byte PCM header, little-endian throughout. At 96,000 Hz the byte rate is 96,000 *
// 2 * 16 / 8 = 384,000, and the block align is 4 bytes per frame.
QByteArray wavHeader(int sampleRate, quint32 dataBytes)
{
    QByteArray bytes;
    bytes.reserve(kWavHeaderBytes);
    auto u32 = [&bytes](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&bytes](quint16 v) {
        bytes.append(static_cast<char>(v & 0xFF));
        bytes.append(static_cast<char>((v >> 8) & 0xFF));
    };
    bytes.append("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes of id and size: 36 header bytes plus
    // the data.
    u32(36 + dataBytes);
    bytes.append("WAVE", 4);
    bytes.append("fmt ", 4);
    u32(16);
    u16(1); // PCM
    u16(kWavChannels);
    u32(static_cast<quint32>(sampleRate));
    u32(static_cast<quint32>(sampleRate) * kWavChannels * kWavBits / 8);
    u16(kWavChannels * kWavBits / 8);
    u16(kWavBits);
    bytes.append("data", 4);
    u32(dataBytes);
    return bytes;
}

} // namespace

struct WavFileWriter::Private {
    Private(const QString& path, int rate) : file(path), sampleRate(rate) {}
    AtomicFile file;
    int sampleRate;
    std::uint64_t dataBytes = 0;
    QByteArray block;
    QString error;
};

WavFileWriter::WavFileWriter(const QString& path, int sampleRate) : d_(std::make_unique<Private>(path, sampleRate)) {}

WavFileWriter::~WavFileWriter() = default;

bool WavFileWriter::open()
{
    // The sizes are written when the file is complete.
    return d_->file.open() && d_->file.write(wavHeader(d_->sampleRate, 0));
}

bool WavFileWriter::append(const std::int16_t* samples, std::size_t count)
{
    // RIFF sizes are 32-bit.
    constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<quint32>::max() - kWavHeaderBytes;
    // count is in samples, at 2 bytes each. A refusal records an error that makes finish() fail.
    if (d_->dataBytes + 2 * count > kMaxDataBytes) {
        d_->error = QStringLiteral("the sound is too long for a WAV file");
        return false;
    }
    d_->block.resize(static_cast<qsizetype>(2 * count));
    char* out = d_->block.data();
    for (std::size_t i = 0; i < count; ++i) {
        // The cast to quint16 keeps the two's-complement bits, written low byte first; for
        // example, -2 becomes 0xFFFE, written as FE FF.
        const auto v = static_cast<quint16>(samples[i]);
        out[2 * i] = static_cast<char>(v & 0xFF);
        out[2 * i + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    if (!d_->file.write(d_->block))
        return false;
    d_->dataBytes += 2 * count;
    return true;
}

bool WavFileWriter::finish()
{
    if (!d_->error.isEmpty())
        return false;
    // append keeps dataBytes within the 32-bit limit, so the cast does not change the value.
    return d_->file.seek(0) && d_->file.write(wavHeader(d_->sampleRate, static_cast<quint32>(d_->dataBytes))) &&
           d_->file.commit();
}

// The writer's own error takes precedence over the file's.
QString WavFileWriter::errorString() const { return d_->error.isEmpty() ? d_->file.errorString() : d_->error; }

bool writeWavFile(const QString& path, const std::vector<std::int16_t>& interleaved, int sampleRate, QString* error)
{
    WavFileWriter writer(path, sampleRate);
    // The whole vector goes through a single append, so its size limit applies to the complete
    // sound.
    if (writer.open() && writer.append(interleaved.data(), interleaved.size()) && writer.finish())
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

} // namespace fretlore::sound
