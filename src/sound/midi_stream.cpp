/*
 * Turns parsed note events into a buffer of timed MIDI short messages for a stream player, encodes
 * that buffer as bytes or text lines, and estimates what playing it costs a synthesizer.
 * buildStream starts from openingEvents. Through Appender it adds a program change, the note
 * events (offs written as note ons of velocity 0) and an optional pitch glide. It trims an
 * oversize result with fitIntoOneBlock. streamBytes, eventLine, streamLength and soundingLoad each
 * read a finished buffer without changing it.
 */
#include "sound/midi_stream.h"

#include "sound/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

namespace fretlore::sound {

namespace {

constexpr int kControlChange = 0xB0;
constexpr int kProgramChange = 0xC0;
constexpr int kNoteOn = 0x90;
constexpr int kPitchBend = 0xE0;

std::uint32_t controller(int channel, int number, int value)
{
    return shortMessage(kControlChange | channel, number, value);
}

// Integer percent to a 7-bit value, truncated: 100 gives 127, 50 gives 63.
int percent127(int percent) { return percent * 127 / 100; }

class Appender {
public:
    explicit Appender(StreamBuffer& buffer) : buffer_(buffer) {}
    // A delta too large for the 32-bit field is clamped rather than wrapped; the stream id stays
    // 0.
    void operator()(std::uint64_t delta, std::uint32_t word)
    {
        const auto d =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(delta, std::numeric_limits<std::uint32_t>::max()));
        buffer_.push_back({d, 0, word});
    }

private:
    StreamBuffer& buffer_;
};

// Only status 0x90 counts as a note event, because buildStream writes offs as note ons of velocity
// 0; a 0x80 word is treated here like any other event.
bool isNoteEvent(std::uint32_t word) { return (statusOf(word) & 0xF0) == kNoteOn; }
bool isNoteOff(std::uint32_t word) { return isNoteEvent(word) && data2Of(word) == 0; }
// One slot per channel and key, 0..2047, indexing the held table.
std::size_t keyIndex(std::uint32_t word)
{
    return static_cast<std::size_t>((statusOf(word) & 0x0F) * 128 + data1Of(word));
}

// Cuts a buffer that is longer than one stream block: it keeps the longest beginning that, with the
// note offs of the notes still held at the cut, fits; those offs keep their times, so that no key
// is left down and every kept note lasts as written.
void fitIntoOneBlock(StreamBuffer& buffer)
{
    // How many strikes are down per channel and key at the cut; a key struck twice before its off
    // counts 2.
    std::array<int, 16 * 128> held{};
    std::size_t heldTotal = 0;
    std::size_t keep = 0;
    // keep + heldTotal never decreases as keep grows: a note on adds two events, an off of a held
    // note none, any other event one.
    while (keep < buffer.size()) {
        const std::uint32_t word = buffer[keep].word;
        std::size_t next = heldTotal;
        if (isNoteEvent(word)) {
            const int count = held[keyIndex(word)];
            // Example: with kMaxStreamEvents 5461, keep 5459 and one note held, a note on would
            // need 5459+1+2 = 5462 slots and stops the scan, while any other event still fits, at
            // exactly 5461.
            next = isNoteOff(word) ? (count > 0 ? heldTotal - 1 : heldTotal) : heldTotal + 1;
        }
        if (keep + 1 + next > kMaxStreamEvents)
            break;
        if (isNoteEvent(word)) {
            int& count = held[keyIndex(word)];
            // An off of a key that is not held leaves its count at 0.
            count = isNoteOff(word) ? std::max(count - 1, 0) : count + 1;
        }
        heldTotal = next;
        ++keep;
    }

    StreamBuffer fitted(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(keep));
    // The gap also sums the deltas of dropped events, so each appended off lands at its written
    // absolute time.
    std::uint64_t gap = 0; // ticks since the last kept event
    for (std::size_t i = keep; i < buffer.size() && heldTotal > 0; ++i) {
        gap += buffer[i].delta;
        const std::uint32_t word = buffer[i].word;
        // Only offs of strikes still held are kept, one per strike, and the scan stops once none
        // is left.
        if (!isNoteOff(word) || held[keyIndex(word)] == 0)
            continue;
        --held[keyIndex(word)];
        --heldTotal;
        const auto delta =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(gap, std::numeric_limits<std::uint32_t>::max()));
        fitted.push_back({delta, 0, word});
        gap = 0;
    }
    buffer = std::move(fitted);
}

} // namespace

StreamBuffer openingEvents(const PlayerSettings& raw)
{
    const PlayerSettings s = clamped(raw);
    const int ch = s.channel;
    const int dr = kDrumChannel;
    // Pan percent around the centre value 64: 0 gives 64, 100 gives 127, -100 gives 1.
    const int pan = 64 + s.pan * 63 / 100;
    const int volume = percent127(s.volume);
    // The first event carries kPositionFlag, so a position notification comes as the stream
    // starts. Controllers 100, 101 and 6 select MIDI registered parameter 0 (pitch bend range),
    // set it to 12, and then deselect it with 127/127. Reset, pan and volume also go to the drum
    // channel: 15 events in all.
    return {
        {0, 0, controller(ch, 121, 0) | kPositionFlag},
        {0, 0, controller(dr, 121, 0)},
        {0, 0, controller(ch, 100, 0)},
        {0, 0, controller(ch, 101, 0)},
        {0, 0, controller(ch, 6, 12)},
        {0, 0, controller(ch, 100, 127)},
        {0, 0, controller(ch, 101, 127)},
        {0, 0, controller(ch, 10, pan)},
        {0, 0, controller(dr, 10, pan)},
        {0, 0, controller(ch, 1, percent127(s.modulation))},
        {0, 0, controller(ch, 7, volume)},
        {0, 0, controller(dr, 7, volume)},
        {0, 0, controller(ch, 64, s.sustain ? 127 : 0)},
        {0, 0, controller(ch, 91, percent127(s.reverb))},
        {0, 0, controller(ch, 93, percent127(s.chorus))},
    };
}

StreamBuffer buildStream(const ParsedNotes& notes, const PlayerSettings& raw, bool* cut)
{
    const PlayerSettings s = clamped(raw);
    StreamBuffer buffer = openingEvents(s);
    Appender append(buffer);
    const bool channelIsDrum = s.channel == kDrumChannel;

    // Skipped when the list opens with its own program change; an instrument for which isDrumSound
    // holds is sent as program 127.
    if (notes.events.empty() || notes.events.front().kind != ListEventKind::ProgramChange)
        append(0, shortMessage(kProgramChange | s.channel, isDrumSound(s.instrument) ? 127 : s.instrument));

    const bool glide = s.pitchBend != 0 && notes.chord;
    bool glideDone = false;
    std::int64_t previousTime = 0;
    for (const ListEvent& e : notes.events) {
        // Times that go backwards give delta 0 instead of a wrapped unsigned value.
        const auto delta = static_cast<std::uint64_t>(std::max<std::int64_t>(e.time - previousTime, 0));
        previousTime = e.time;

        if (e.kind == ListEventKind::ProgramChange) {
            // Programs of 128 and above are sent as 127.
            append(delta, shortMessage(kProgramChange | e.channel, e.value >= 128 ? 127 : e.value));
            continue;
        }

        int key = e.value;
        // A drum-channel event at or above kFirstDrumSound has kDrumKeyOffset taken from its key
        // unless the player's channel is itself the drum channel; it still goes out on the event's
        // channel.
        if (e.channel == kDrumChannel && !channelIsDrum && e.value >= kFirstDrumSound)
            key = e.value - kDrumKeyOffset;
        const int velocity = e.kind == ListEventKind::NoteOn ? 127 : 0;

        // Only the first note off of a chord gets the glide, built from that off's own delta. For
        // example, delta 100, delay 20 and duration 50 give start 20 and 40 steps, the first 21
        // ticks in and each next one a tick later.
        if (glide && !glideDone && e.kind == ListEventKind::NoteOff) {
            glideDone = true;
            const std::uint64_t g = delta;
            const std::uint64_t start = g * static_cast<std::uint64_t>(s.pitchBendDelay) / 100;
            const std::uint64_t steps = (g - start) * static_cast<std::uint64_t>(s.pitchBendDuration) / 100;
            // No glide is written when there is no time, no duration, a delay of 100 percent or no
            // step; more than 8191 steps are refused.
            if (g != 0 && s.pitchBendDuration != 0 && s.pitchBendDelay != 100 && steps != 0 && steps <= 8191) {
                // Each step adds an equal share of pitchBend*8191/120 to the rest value 8192, so a
                // pitchBend of 120 over 40 steps moves 204 a step and ends at 16352. The 14-bit
                // value is split into low and high 7-bit data bytes.
                const int step = (s.pitchBend * 8191 / 120) / static_cast<int>(steps);
                for (int k = 1; k <= static_cast<int>(steps); ++k) {
                    const int value = 8192 + k * step;
                    append(k == 1 ? start + 1 : 1,
                           shortMessage(kPitchBend | e.channel, value & 0x7F, (value >> 7) & 0x7F));
                }
            }
        }
        append(delta, shortMessage(kNoteOn | e.channel, key, velocity));
    }
    // Measured before the cut, so cut reports whether the buffer was trimmed.
    const bool tooLong = buffer.size() > kMaxStreamEvents;
    if (tooLong)
        fitIntoOneBlock(buffer);
    if (cut)
        *cut = tooLong;
    return buffer;
}

std::vector<std::uint8_t> streamBytes(const StreamBuffer& buffer)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(buffer.size() * kStreamEventSize);
    // Each 32-bit field is written low byte first, in the order delta, stream id, word: 12 bytes
    // an event.
    auto put = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    };
    for (const StreamEvent& e : buffer) {
        put(e.delta);
        put(e.streamId);
        put(e.word);
    }
    return bytes;
}

std::string eventLine(const StreamEvent& event)
{
    char word[16];
    std::snprintf(word, sizeof word, "0x%08x", static_cast<unsigned>(event.word));
    return std::to_string(event.delta) + '\t' + word;
}

std::uint64_t streamLength(const StreamBuffer& buffer)
{
    std::uint64_t total = 0;
    for (const StreamEvent& e : buffer)
        total += e.delta;
    return total;
}

SoundingLoad soundingLoad(const StreamBuffer& buffer, double tailSeconds, int maxVoices, double decaySeconds)
{
    SoundingLoad load;
    constexpr int kChannels = 16;
    constexpr int kKeys = 128;
    constexpr std::int64_t kNone = -1;
    // Seconds become ticks, rounded to the nearest tick.
    const auto tail = static_cast<std::int64_t>(std::llround(tailSeconds * kTicksPerSecond));
    const auto decay = static_cast<std::int64_t>(std::llround(decaySeconds * kTicksPerSecond));
    // Per channel: whether its program sounds while held (the drum channel never does).
    std::array<bool, kChannels> sustains{};
    for (int channel = 0; channel < kChannels; ++channel)
        sustains[static_cast<std::size_t>(channel)] = channel != kDrumChannel && sustainsWhileHeld(0);
    // Per channel and key: when the sounding note began, and whether the pedal holds it.
    std::vector<std::int64_t> started(kChannels * kKeys, kNone);
    std::vector<bool> held(kChannels * kKeys, false);
    // Whether the sounding note's program, when it was struck, sounds while held.
    std::vector<bool> sustaining(kChannels * kKeys, false);
    std::array<bool, kChannels> pedal{};
    // +1 where a voice starts, -1 where it has faded.
    std::vector<std::pair<std::int64_t, int>> edges;
    const auto end = [&](int index, std::int64_t at) {
        if (started[index] == kNone)
            return;
        edges.emplace_back(started[index], 1);
        // A voice ends at its release when its program sustains, and otherwise at the latest decay
        // ticks after its strike; either way it then rings tail ticks more.
        edges.emplace_back((sustaining[index] ? at : std::min(at, started[index] + decay)) + tail, -1);
        started[index] = kNone;
        held[index] = false;
    };

    std::int64_t now = 0;
    for (const StreamEvent& e : buffer) {
        now += e.delta;
        const int status = statusOf(e.word);
        const int kind = status & 0xF0;
        const int channel = status & 0x0F;
        const int data1 = data1Of(e.word) & 0x7F;
        const int data2 = data2Of(e.word);
        const int index = channel * kKeys + data1;
        if (kind == 0x90 && data2 > 0) {
            end(index, now); // a struck key stops its previous voice
            started[index] = now;
            sustaining[index] = sustains[static_cast<std::size_t>(channel)];
            ++load.notes;
        } else if (kind == 0x80 || kind == 0x90) {
            // With the pedal down an off only marks a sounding note as held. That note ends when
            // the pedal lifts, when its key is struck again or when the buffer ends.
            if (pedal[channel])
                held[index] = started[index] != kNone;
            else
                end(index, now);
        } else if (kind == 0xC0) {
            // A program change affects only notes struck after it; sounding notes keep the flag
            // taken when they were struck.
            sustains[static_cast<std::size_t>(channel)] = channel != kDrumChannel && sustainsWhileHeld(data1);
        } else if (kind == 0xB0 && data1 == 64) {
            // Values of 64 and above press the pedal.
            pedal[channel] = data2 >= 64;
            if (!pedal[channel])
                for (int key = 0; key < kKeys; ++key)
                    if (held[channel * kKeys + key])
                        end(channel * kKeys + key, now);
        } else if (kind == 0xB0 && (data1 == 120 || data1 == 123)) {
            // Controllers 120 and 123 end every voice on the channel at once, whether held or not.
            for (int key = 0; key < kKeys; ++key)
                end(channel * kKeys + key, now);
        }
    }
    // Whatever still sounds ends at the last event's time.
    for (int index = 0; index < kChannels * kKeys; ++index)
        end(index, now);

    // Sweeps the sorted edges and charges each interval with the voices sounding in it, capped at
    // maxVoices. With tail 0 and maxVoices 1, notes sounding from 0 to 2 s and from 1 to 3 s
    // charge 3 voice-seconds rather than 4.
    std::sort(edges.begin(), edges.end());
    double ticks = 0;
    int sounding = 0;
    std::int64_t previous = 0;
    for (const auto& [at, step] : edges) {
        ticks += static_cast<double>(at - previous) * std::min(sounding, maxVoices);
        sounding += step;
        previous = at;
    }
    load.voiceSeconds = ticks / kTicksPerSecond;
    return load;
}

} // namespace fretlore::sound
