/*
 * Parses a RIFF/WAVE byte buffer into mono float samples: parseWav walks the chunks after the
 * 12-byte header, requires the format chunk before the data chunk, reads each sample through
 * sampleAt by width and encoding, and averages the channels of each frame. Multi-byte fields are
 * little-endian and read byte by byte by u32 and u16, so the host's byte order does not matter.
 */
#include "listening/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace fretlore::listening {

namespace {

std::uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

float sampleAt(const unsigned char* p, int bits, bool isFloat)
{
    if (isFloat) {
        float value = 0;
        std::memcpy(&value, p, 4);
        // Non-finite float samples become silence so that a NaN or infinity does not carry into
        // the channel average.
        return std::isfinite(value) ? value : 0.0f;
    }
    switch (bits) {
    case 8:
        // 8-bit PCM is unsigned with 128 as zero, so 0 maps to -1 and 255 to 127/128.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(u16(p)) / 32768.0f;
    case 24: {
        std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        // Sign extension: bytes FF FF FF give 0xFFFFFF, which becomes -1, a tiny negative sample.
        if (v & 0x800000)
            v -= 0x1000000;
        return static_cast<float>(v) / 8388608.0f;
    }
    default:
        // Divided in double, as a float cannot hold every 32-bit value.
        return static_cast<float>(static_cast<std::int32_t>(u32(p)) / 2147483648.0);
    }
}

} // namespace

Recording parseWav(std::span<const unsigned char> bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw WavError("not a WAV file (no RIFF/WAVE header)");
    std::size_t at = 12;
    bool haveFormat = false;
    int channels = 0;
    int bits = 0;
    bool isFloat = false;
    Recording recording;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = u32(chunk + 4);
        // Bytes after this chunk's 8-byte header; the loop condition keeps the subtraction from
        // going below zero.
        const std::size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available)
                throw WavError("a damaged WAV format chunk");
            const unsigned char* f = chunk + 8;
            int format = u16(f);
            channels = u16(f + 2);
            recording.sampleRate = static_cast<int>(u32(f + 4));
            bits = u16(f + 14);
            // For the extensible format the real format code sits in the sub-format field at
            // offset 24.
            if (format == 0xFFFE && size >= 26)
                format = u16(f + 24);
            isFloat = format == 3;
            if ((format != 1 && format != 3) || (isFloat && bits != 32) ||
                (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32))
                throw WavError("a WAV encoding other than 8- to 32-bit PCM or 32-bit float");
            if (channels < 1 || channels > 32)
                throw WavError("a WAV file with no channels");
            if (recording.sampleRate < 8000 || recording.sampleRate > 192000)
                throw WavError("a WAV sample rate outside 8000 to 192000 Hz");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                throw WavError("WAV data before its format");
            // A writer that stopped early leaves the size too large: take what is there.
            const std::size_t length = std::min(size, available);
            // One frame holds a sample of every channel for the same instant; a partial frame at
            // the end is dropped by the division.
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
            const std::size_t count = length / frameBytes;
            recording.samples.resize(count);
            const unsigned char* p = chunk + 8;
            for (std::size_t i = 0; i < count; ++i) {
                float sum = 0;
                for (int c = 0; c < channels; ++c, p += bits / 8)
                    sum += sampleAt(p, bits, isFloat);
                recording.samples[i] = sum / static_cast<float>(channels);
            }
            return recording;
        }
        // RIFF pads a chunk of odd size to an even length, so the pad byte is skipped with it.
        at += 8 + size + (size & 1);
    }
    throw WavError(haveFormat ? "a WAV file without data" : "a WAV file without a format chunk");
}

} // namespace fretlore::listening
