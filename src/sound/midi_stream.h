#pragma once
// The stream builder: turns the parsed event list into the buffer of timed short messages that a
// MIDI stream service plays, 12 bytes an event, at most 65,535 bytes.

#include "sound/note_string.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fretlore::sound {

inline constexpr std::size_t kStreamEventSize = 12;
inline constexpr std::size_t kMaxStreamBytes = 65535;
inline constexpr std::size_t kMaxStreamEvents = kMaxStreamBytes / kStreamEventSize; // 5461
inline constexpr std::uint32_t kPositionFlag = 1u << 30;                            // ask for a position notification
inline constexpr int kOpeningEventCount = 15;

// One stream event: delta ticks since the previous event, stream id (always 0), event word.
// Event word: bits 0..7 status, 8..15 first data byte, 16..23 second data byte, bit 30 the
// position-notification flag.
struct StreamEvent {
    std::uint32_t delta = 0;
    std::uint32_t streamId = 0;
    std::uint32_t word = 0;

    friend bool operator==(const StreamEvent&, const StreamEvent&) = default;
};

using StreamBuffer = std::vector<StreamEvent>;

constexpr std::uint32_t shortMessage(int status, int data1, int data2 = 0)
{
    return static_cast<std::uint32_t>(status & 0xFF) | (static_cast<std::uint32_t>(data1 & 0xFF) << 8) |
           (static_cast<std::uint32_t>(data2 & 0xFF) << 16);
}
constexpr int statusOf(std::uint32_t word) { return static_cast<int>(word & 0xFF); }
constexpr int data1Of(std::uint32_t word) { return static_cast<int>((word >> 8) & 0xFF); }
constexpr int data2Of(std::uint32_t word) { return static_cast<int>((word >> 16) & 0xFF); }
constexpr bool wantsPosition(std::uint32_t word) { return (word & kPositionFlag) != 0; }

enum class MessageKind { None, NoteOff, NoteOn, KeyPressure, Controller, ProgramChange, ChannelPressure, PitchBend };

// One event word read as a channel message, data bytes cut to 7 bits. A note on of velocity 0 stays
// a note on: each output decides what it means.
struct ChannelMessage {
    MessageKind kind = MessageKind::None;
    int channel = 0;
    int data1 = 0; // note, controller, program or pressure
    int data2 = 0; // velocity or value
    // The pitch bend's 14-bit value, 0..16383 with 8192 at rest.
    constexpr int bend() const { return data1 | (data2 << 7); }

    friend bool operator==(const ChannelMessage&, const ChannelMessage&) = default;
};

// Every output reads event words through this one function; None for a word that is not a channel
// message.
constexpr ChannelMessage decodeWord(std::uint32_t word)
{
    const int status = statusOf(word);
    ChannelMessage m;
    m.channel = status & 0x0F;
    m.data1 = data1Of(word) & 0x7F;
    m.data2 = data2Of(word) & 0x7F;
    switch (status & 0xF0) {
    case 0x80:
        m.kind = MessageKind::NoteOff;
        break;
    case 0x90:
        m.kind = MessageKind::NoteOn;
        break;
    case 0xA0:
        m.kind = MessageKind::KeyPressure;
        break;
    case 0xB0:
        m.kind = MessageKind::Controller;
        break;
    case 0xC0:
        m.kind = MessageKind::ProgramChange;
        break;
    case 0xD0:
        m.kind = MessageKind::ChannelPressure;
        break;
    case 0xE0:
        m.kind = MessageKind::PitchBend;
        break;
    default:
        m.kind = MessageKind::None;
        break;
    }
    return m;
}

// The 15 opening controller events of every stream.
StreamBuffer openingEvents(const PlayerSettings& settings);

// The whole buffer: opening events, the program change to the instrument when the list does not
// start with one, the list events, and the pitch glide. A buffer is at most 5,461 events: a longer
// one is cut where every kept note still gets its note off, and cut is then set.
StreamBuffer buildStream(const ParsedNotes& notes, const PlayerSettings& settings, bool* cut = nullptr);

// The buffer as the little-endian bytes of the platform's stream records.
std::vector<std::uint8_t> streamBytes(const StreamBuffer& buffer);

// One line of `fretlore play --events`: "DELTA<TAB>0x%08x".
std::string eventLine(const StreamEvent& event);

// The ticks from the start of the buffer to its last event.
std::uint64_t streamLength(const StreamBuffer& buffer);

// What one pass of the buffer asks of a synthesizer: the notes it strikes, and the voice-seconds they
// sound, each note from its note on to its note off (later while the sustain pedal holds it, at the
// latest the end of the buffer) plus tailSeconds of release, never more than maxVoices at once. On a
// channel whose program dies away by itself (sustainsWhileHeld; the percussion channel too) a held
// voice counts for at most decaySeconds before its release. Rendering costs grow with these far more
// than with the length: a thousand short notes ring together.
struct SoundingLoad {
    std::size_t notes = 0;
    double voiceSeconds = 0;
};
SoundingLoad soundingLoad(const StreamBuffer& buffer, double tailSeconds, int maxVoices, double decaySeconds);

} // namespace fretlore::sound
