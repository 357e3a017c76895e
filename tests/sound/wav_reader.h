/*
 * Parses a whole WAV file held in memory. It first checks the RIFF and WAVE tags, and that the
 * RIFF size plus its eight-byte header equals the file length. It then walks the chunks, taking
 * channel count, sample rate and bit depth from "fmt " and little-endian 16-bit samples from
 * "data". A chunk running past the end, a format tag other than 1, no data chunk or zero channels
 * all give nullopt.
 */
#pragma once
// Reads the 16-bit PCM WAV files that the offline renderer writes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fretlore::sound::testing {

struct Wav {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples; // interleaved

    // Samples are interleaved, so 8 stereo samples make 4 frames; zero channels gives 0 rather
    // than dividing by zero.
    std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

inline std::optional<Wav> readWav(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray b = file.readAll();
    // Assembles a little-endian value from four bytes; the caller must keep at + 3 inside the
    // buffer.
    auto u32 = [&b](qsizetype at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
    };
    auto u16 = [&b](qsizetype at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                                  << 8);
    };
    // The RIFF size field leaves out the first eight bytes, so a 44-byte file must store 36 there.
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE" ||
        u32(4) + 8 != static_cast<std::uint32_t>(b.size()))
        return std::nullopt;
    Wav wav;
    bool haveData = false;
    for (qsizetype at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const qsizetype size = u32(at + 4);
        const qsizetype body = at + 8;
        // The declared chunk size is checked before its body is read, so a truncated chunk rejects
        // the file.
        if (body + size > b.size())
            return std::nullopt;
        if (id == "fmt ") {
            // Format tag 1 is integer PCM; any other encoding is refused.
            if (u16(body) != 1)
                return std::nullopt;
            wav.channels = u16(body + 2);
            wav.sampleRate = static_cast<int>(u32(body + 4));
            wav.bits = u16(body + 14);
        } else if (id == "data") {
            // Each pair of bytes becomes one signed sample whatever wav.bits says; an odd last
            // byte is dropped, and a second data chunk appends.
            for (qsizetype i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<std::int16_t>(u16(body + i)));
            haveData = true;
        }
        // Chunk bodies are padded to even length, so a 3-byte chunk moves on by 8 + 3 + 1 = 12
        // bytes.
        at = body + size + (size & 1);
    }
    if (!haveData || wav.channels == 0)
        return std::nullopt;
    return wav;
}

} // namespace fretlore::sound::testing
