// libFuzzer target: any bytes as player settings and a note string must give an event list and a
// stream buffer that keep every promise of the format, without crashing or reading out of bounds.

#include "sound/midi_stream.h"
#include "sound/note_string.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fretlore::sound;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkList(const ParsedNotes& parsed, const PlayerSettings& s)
{
    std::int64_t previous = 0;
    for (const ListEvent& e : parsed.events) {
        check(e.time >= previous);
        previous = e.time;
        check(e.channel >= 0 && e.channel <= 15);
        if (e.kind == ListEventKind::ProgramChange) {
            check(e.value >= 0 && e.value <= kLastInstrument);
        } else if (e.channel == kDrumChannel && clamped(s).channel != kDrumChannel) {
            check(isDrumSound(e.value)); // a drum note carries its sound
        } else {
            check(e.value >= 0 && e.value <= 127);
        }
    }
}

void checkStream(const StreamBuffer& buffer)
{
    check(buffer.size() >= static_cast<std::size_t>(kOpeningEventCount));
    check(buffer.size() <= kMaxStreamEvents);
    check(streamBytes(buffer).size() == buffer.size() * kStreamEventSize);
    check(streamBytes(buffer).size() <= kMaxStreamBytes);
    // Every note on has its note off later in the buffer, also when a long string was cut.
    int held[16][128] = {};
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const StreamEvent& e = buffer[i];
        if ((statusOf(e.word) & 0xF0) == 0x90)
            held[statusOf(e.word) & 0x0F][data1Of(e.word)] += data2Of(e.word) > 0 ? 1 : -1;
        check(e.streamId == 0);
        check((e.word & 0xBF000000u) == 0);       // bits 24..29 and 31 clear
        check(wantsPosition(e.word) == (i == 0)); // only the first event asks for a position
        check(statusOf(e.word) >= 0x80);
        check(data1Of(e.word) < 0x80 && data2Of(e.word) < 0x80);
    }
    for (const auto& channel : held)
        for (int count : channel)
            check(count == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 10)
        return 0;
    // Ten bytes of settings, deliberately reaching outside the ranges the setters allow.
    PlayerSettings s;
    s.volume = static_cast<std::int8_t>(data[0]);
    s.pan = static_cast<std::int8_t>(data[1]);
    s.pitchBend = static_cast<std::int8_t>(data[2]);
    s.pitchBendDelay = static_cast<std::int8_t>(data[3]);
    s.pitchBendDuration = static_cast<std::int8_t>(data[4]);
    s.duration = data[5] & 0x80 ? 0xFFFFFF00u | data[5] : data[5];
    s.octave = static_cast<std::int8_t>(data[6]) / 8;
    s.instrument = data[7];
    s.channel = data[8] % 20;
    s.sustain = data[9] & 1;
    s.reverb = data[9] >> 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 10), size - 10);

    const ParsedNotes parsed = parseNoteString(text, s);
    checkList(parsed, s);
    checkStream(buildStream(parsed, s));

    const ParsedNotes single = singleNoteEvents(static_cast<std::int8_t>(data[9]) * 3, s);
    checkList(single, s);
    checkStream(buildStream(single, s));
    return 0;
}
