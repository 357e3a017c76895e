#include "sound/instruments.h"
#include "sound/midi_stream.h"
#include "sound/note_string.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace fretlore::sound {
namespace {

StreamBuffer streamOf(const std::string& text, const PlayerSettings& s = {})
{
    return buildStream(parseNoteString(text, s), s);
}

std::vector<std::string> linesOf(const StreamBuffer& buffer)
{
    std::vector<std::string> lines;
    for (const StreamEvent& e : buffer)
        lines.push_back(eventLine(e));
    return lines;
}

// The events after the 15 opening controllers.
StreamBuffer body(const StreamBuffer& buffer)
{
    return StreamBuffer(buffer.begin() + kOpeningEventCount, buffer.end());
}

TEST(StreamBuilder, C4WithTheDefaults)
{
    const std::vector<std::string> expected = {
        "0\t0x400079b0", // reset all controllers, ch 1, asks for the position notification
        "0\t0x000079b9", // reset all controllers, drum channel
        "0\t0x000064b0",  "0\t0x000065b0", "0\t0x000c06b0", // pitch-bend range 12 semitones
        "0\t0x007f64b0",  "0\t0x007f65b0",                  // RPN null
        "0\t0x00400ab0",  "0\t0x00400ab9",                  // pan centre
        "0\t0x000001b0",                                    // modulation 0
        "0\t0x007f07b0",  "0\t0x007f07b9",                  // volume 100 %
        "0\t0x000040b0",                                    // sustain off
        "0\t0x00005bb0",  "0\t0x00005db0",                  // reverb, chorus 0
        "0\t0x000000c0",                                    // program change to the instrument
        "0\t0x007f3090",                                    // note 48 on, velocity 127
        "50\t0x00003090",                                   // note 48 off after 50 ticks
    };
    EXPECT_EQ(linesOf(streamOf("C4")), expected);
}

TEST(StreamBuilder, OpeningControllersFollowTheProperties)
{
    PlayerSettings s;
    s.volume = 50;
    s.pan = -100;
    s.reverb = 100;
    s.chorus = 50;
    s.sustain = true;
    s.modulation = 10;
    s.channel = 3;
    const StreamBuffer b = openingEvents(s);
    ASSERT_EQ(b.size(), 15u);
    const std::vector<std::pair<int, int>> expected = {{0xB3, 121}, {0xB9, 121}, {0xB3, 100}, {0xB3, 101}, {0xB3, 6},
                                                       {0xB3, 100}, {0xB3, 101}, {0xB3, 10},  {0xB9, 10},  {0xB3, 1},
                                                       {0xB3, 7},   {0xB9, 7},   {0xB3, 64},  {0xB3, 91},  {0xB3, 93}};
    const std::vector<int> values = {0, 0, 0, 0, 12, 127, 127, 1, 1, 12, 63, 63, 127, 127, 63};
    for (std::size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(statusOf(b[i].word), expected[i].first) << i;
        EXPECT_EQ(data1Of(b[i].word), expected[i].second) << i;
        EXPECT_EQ(data2Of(b[i].word), values[i]) << i;
        EXPECT_EQ(wantsPosition(b[i].word), i == 0) << i;
        EXPECT_EQ(b[i].delta, 0u);
        EXPECT_EQ(b[i].streamId, 0u);
    }

    s.pan = 100;
    s.volume = 150; // out of range: treated as 100
    EXPECT_EQ(data2Of(openingEvents(s)[7].word), 127);
    EXPECT_EQ(data2Of(openingEvents(s)[10].word), 127);
    s.pan = 50;
    EXPECT_EQ(data2Of(openingEvents(s)[7].word), 95);
}

TEST(StreamBuilder, ProgramChangeIsInsertedOnlyWhenTheListDoesNotStartWithOne)
{
    EXPECT_EQ(body(streamOf("I24,C4")), (StreamBuffer{{0, 0, 0x000018c0}, {0, 0, 0x007f3090}, {50, 0, 0x00003090}}));

    PlayerSettings s;
    s.instrument = 24;
    EXPECT_EQ(body(streamOf("C4", s)).front(), (StreamEvent{0, 0, 0x000018c0}));
}

TEST(StreamBuilder, DrumSoundsPlayOnTheDrumChannelAsTheirKeys)
{
    PlayerSettings s;
    s.instrument = 131; // percussion key 38
    EXPECT_EQ(body(streamOf("C4", s)), (StreamBuffer{{0, 0, 0x00007fc0}, {0, 0, 0x007f2699}, {50, 0, 0x00002699}}));

    // A drum item: its program change goes to the drum channel as 127.
    EXPECT_EQ(body(streamOf("I128,C4,I174,C4")), (StreamBuffer{{0, 0, 0x00007fc9},
                                                               {0, 0, 0x00007fc9},
                                                               {0, 0, 0x007f2399},
                                                               {0, 0, 0x007f5199},
                                                               {50, 0, 0x00002399},
                                                               {0, 0, 0x00005199}}));

    // With the drum channel as the player's own channel, notes keep their numbers.
    s.channel = 9;
    EXPECT_EQ(body(streamOf("C4", s)), (StreamBuffer{{0, 0, 0x00007fc9}, {0, 0, 0x007f3099}, {50, 0, 0x00003099}}));
}

TEST(StreamBuilder, PitchGlideBeforeTheFirstNoteOff)
{
    PlayerSettings s;
    s.pitchBend = 120;
    s.duration = 4;
    // g = 4, start 0, 4 steps of 8191 / 4 = 2047.
    const StreamBuffer b = body(streamOf("C4,E4", s));
    const StreamBuffer expected = {
        {0, 0, 0x000000c0}, {0, 0, 0x007f3090},
        {0, 0, 0x007f3490}, {1, 0, 0x004f7fe0}, // 8192 + 2047 = 10239: low 7 bits 0x7f, high 0x4f
        {1, 0, 0x005f7ee0},                     // 12286
        {1, 0, 0x006f7de0},                     // 14333
        {1, 0, 0x007f7ce0},                     // 16380
        {4, 0, 0x00003090}, {0, 0, 0x00003490},
    };
    EXPECT_EQ(b, expected);

    // Delay half the gap, glide over 40 % of the rest, downwards.
    s.duration = 20;
    s.pitchBendDelay = 50;
    s.pitchBendDuration = 40;
    s.pitchBend = -60;
    const StreamBuffer d = body(streamOf("C4", s));
    // g = 20: start 10, steps 4, step = (-60 * 8191 / 120) / 4 = -4095 / 4 = -1023.
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[2].delta, 11u);
    EXPECT_EQ(d[3].delta, 1u);
    const int v1 = data1Of(d[2].word) | (data2Of(d[2].word) << 7);
    const int v4 = data1Of(d[5].word) | (data2Of(d[5].word) << 7);
    EXPECT_EQ(v1, 8192 - 1023);
    EXPECT_EQ(v4, 8192 - 4 * 1023);
    EXPECT_EQ(d[6], (StreamEvent{20, 0, 0x00003090}));
}

TEST(StreamBuilder, NoGlideWhenItsConditionsFail)
{
    struct Case {
        const char* text;
        int pitchBend, pitchBendDelay, pitchBendDuration;
        std::uint32_t duration;
    };
    for (const Case& c : std::vector<Case>{
             {"C4,E4", 0, 0, 100, 50},      // no bend asked for
             {"C4,10,E4", 120, 0, 100, 50}, // a delay clears the chord flag
             {"C4,E4;60", 120, 0, 100, 50}, // different lengths clear it too
             {"C4", 120, 100, 100, 50},     // starts at the end of the gap
             {"C4", 120, 0, 0, 50},         // lasts no time
             {"C4", 120, 0, 1, 50},         // 50 * 1 / 100 = 0 steps
             {"C4", 120, 0, 100, 8192},     // more steps than the bend has values
         }) {
        PlayerSettings s;
        s.pitchBend = c.pitchBend;
        s.pitchBendDelay = c.pitchBendDelay;
        s.pitchBendDuration = c.pitchBendDuration;
        s.duration = c.duration;
        for (const StreamEvent& e : streamOf(c.text, s))
            EXPECT_NE(statusOf(e.word) & 0xF0, 0xE0) << c.text;
    }
}

TEST(StreamBuilder, ALongStringIsCutWhereEveryKeptNoteStillEnds)
{
    // Too many notes for one 65,535-byte block: notes at tick 0 on several keys, their offs at 50
    // and a second run of notes after them.
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += i % 3 == 0 ? "C4," : i % 3 == 1 ? "E4," : "G4,";
    text += "100;D4;20";
    for (int i = 0; i < 10; ++i)
        text += ",A4";
    bool cut = false;
    const PlayerSettings s;
    const StreamBuffer b = buildStream(parseNoteString(text, s), s, &cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(kMaxStreamEvents, 5461u);
    EXPECT_LE(b.size(), kMaxStreamEvents);
    EXPECT_LE(streamBytes(b).size(), kMaxStreamBytes);
    // The beginning is kept: as many notes at tick 0 as fit with their offs, each off at tick 50.
    std::map<int, int> held;
    int ons = 0;
    std::uint64_t time = 0;
    for (const StreamEvent& e : body(b)) {
        time += e.delta;
        if (statusOf(e.word) != 0x90)
            continue;
        if (data2Of(e.word) == 127) {
            EXPECT_EQ(time, 0u);
            ++held[data1Of(e.word)];
            ++ons;
        } else {
            EXPECT_EQ(time, 50u);
            EXPECT_GT(held[data1Of(e.word)]--, 0) << "an off without its note";
        }
    }
    EXPECT_EQ(ons, (5461 - 16) / 2);
    for (const auto& [key, count] : held)
        EXPECT_EQ(count, 0) << "key " << key << " left down";

    // A string that fits is not cut.
    cut = true;
    EXPECT_EQ(buildStream(parseNoteString("C4,E4", s), s, &cut).size(), 16u + 4u);
    EXPECT_FALSE(cut);
}

TEST(StreamBuilder, BytesAreLittleEndianTwelveAnEvent)
{
    const std::vector<std::uint8_t> bytes = streamBytes({{0x01020304, 0, 0x400079b0}, {50, 0, 0x00003090}});
    const std::vector<std::uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0xb0, 0x79, 0x00, 0x40,
                                                50,   0,    0,    0,    0, 0, 0, 0, 0x90, 0x30, 0x00, 0x00};
    EXPECT_EQ(bytes, expected);
}

TEST(StreamBuilder, DeltasAddUpToTheEventTimes)
{
    const StreamBuffer b = streamOf("E3,7,B3,E4", [] {
        PlayerSettings s;
        s.duration = 100;
        return s;
    }());
    const StreamBuffer tail = body(b);
    std::vector<std::uint32_t> deltas;
    for (const StreamEvent& e : tail)
        deltas.push_back(e.delta);
    // program change, ons at 0, 7, 14, offs at 100, 107, 114
    EXPECT_EQ(deltas, (std::vector<std::uint32_t>{0, 0, 7, 7, 86, 7, 7}));
    EXPECT_EQ(streamLength(b), 114u);
}

// The one reading of event words that every output shares: status nibble to kind, the low nibble
// the channel, data bytes cut to 7 bits, the pitch bend joined into 14 bits.
TEST(EventWords, DecodeIntoChannelMessages)
{
    struct Case {
        std::uint32_t word;
        MessageKind kind;
        int channel;
        int data1;
        int data2;
    };
    const Case cases[] = {
        {0x007f3091, MessageKind::NoteOn, 1, 48, 127},
        {0x00003090, MessageKind::NoteOn, 0, 48, 0}, // velocity 0 is left to the output
        {0x00403c8f, MessageKind::NoteOff, 15, 60, 64},
        {0x00203ca2, MessageKind::KeyPressure, 2, 60, 32},
        {0x400079b9, MessageKind::Controller, 9, 121, 0}, // the position flag is not part of the message
        {0x000018c0, MessageKind::ProgramChange, 0, 24, 0},
        {0x000050d3, MessageKind::ChannelPressure, 3, 80, 0},
        {0x007f7ce0, MessageKind::PitchBend, 0, 124, 127},
        {0x00ffffb0, MessageKind::Controller, 0, 127, 127}, // data bytes over 127 are cut to 7 bits
        {0x00000000, MessageKind::None, 0, 0, 0},
        {0x00003cf0, MessageKind::None, 0, 60, 0}, // system messages are not channel messages
        {0x0000007f, MessageKind::None, 15, 0, 0},
    };
    for (const Case& c : cases) {
        const ChannelMessage m = decodeWord(c.word);
        EXPECT_EQ(m.kind, c.kind) << std::hex << c.word;
        EXPECT_EQ(m.channel, c.channel) << std::hex << c.word;
        EXPECT_EQ(m.data1, c.data1) << std::hex << c.word;
        EXPECT_EQ(m.data2, c.data2) << std::hex << c.word;
    }
    EXPECT_EQ(decodeWord(0x007f7ce0).bend(), 16380);
    EXPECT_EQ(decodeWord(shortMessage(0xE0, 0, 64)).bend(), 8192);
    EXPECT_EQ(decodeWord(shortMessage(0xE5, 0, 0)).bend(), 0);
}

// What a render of a buffer costs: notes struck and voice-seconds sounding, tails and pedal included,
// never more voices at once than the synthesizer has.
TEST(SoundingLoad, NotesAndTheSecondsTheyRing)
{
    const auto on = [](std::uint32_t delta, int key) { return StreamEvent{delta, 0, shortMessage(0x90, key, 100)}; };
    const auto off = [](std::uint32_t delta, int key) { return StreamEvent{delta, 0, shortMessage(0x80, key, 0)}; };
    const auto pedal = [](std::uint32_t delta, bool down) {
        return StreamEvent{delta, 0, shortMessage(0xB0, 64, down ? 127 : 0)};
    };
    struct Case {
        const char* what;
        StreamBuffer buffer;
        int maxVoices;
        std::size_t notes;
        double voiceSeconds; // with a release tail of 0.5 s
    };
    const Case cases[] = {
        {"one second", {on(0, 60), off(100, 60)}, 256, 1, 1.5},
        {"three together", {on(0, 60), on(0, 64), on(0, 67), off(200, 60), off(0, 64), off(0, 67)}, 256, 3, 7.5},
        {"more than the voices", {on(0, 60), on(0, 64), on(0, 67), off(200, 60), off(0, 64), off(0, 67)}, 2, 3, 5.0},
        {"velocity 0 ends it", {on(0, 60), StreamEvent{50, 0, shortMessage(0x90, 60, 0)}}, 256, 1, 1.0},
        {"struck again", {on(0, 60), on(100, 60), off(100, 60)}, 256, 2, 3.0},
        {"held by the pedal", {pedal(0, true), on(0, 60), off(10, 60), pedal(190, false)}, 256, 1, 2.5},
        {"never let go", {on(0, 60), StreamEvent{300, 0, shortMessage(0xB0, 7, 100)}}, 256, 1, 3.5},
        {"a thousand one-tick notes",
         [&] {
             StreamBuffer many;
             for (int i = 0; i < 1000; ++i) {
                 many.push_back(on(1, 40 + i % 40));
                 many.push_back(off(1, 40 + i % 40));
             }
             return many;
         }(),
         256, 1000, 1000 * 0.51},
    };
    for (const Case& c : cases) {
        const SoundingLoad load = soundingLoad(c.buffer, 0.5, c.maxVoices, 60.0);
        EXPECT_EQ(load.notes, c.notes) << c.what;
        EXPECT_NEAR(load.voiceSeconds, c.voiceSeconds, 1e-9) << c.what;
    }
}

// A held note of an instrument that dies away by itself counts only while it can still be heard; an
// organ's counts for as long as it is held, the program at the strike deciding.
TEST(SoundingLoad, HeldVoicesLastAsTheirInstrumentSounds)
{
    const auto on = [](std::uint32_t delta, int key, int channel = 0) {
        return StreamEvent{delta, 0, shortMessage(0x90 | channel, key, 100)};
    };
    const auto off = [](std::uint32_t delta, int key, int channel = 0) {
        return StreamEvent{delta, 0, shortMessage(0x80 | channel, key, 0)};
    };
    const auto program = [](int number, int channel = 0) {
        return StreamEvent{0, 0, shortMessage(0xC0 | channel, number, 0)};
    };
    const struct {
        const char* what;
        StreamBuffer buffer;
        double voiceSeconds; // decaying voices count 2 s at most, with a release tail of 0.5 s
    } cases[] = {
        {"a piano held ten seconds", {on(0, 60), off(1000, 60)}, 2.5},
        {"a piano let go before it fades", {on(0, 60), off(100, 60)}, 1.5},
        {"an organ held ten seconds", {program(19), on(0, 60), off(1000, 60)}, 10.5},
        {"strings, then a guitar", {program(48), on(0, 60), program(24), on(0, 64), off(1000, 60), off(0, 64)}, 13.0},
        {"the organ's program on the percussion channel", {program(19, 9), on(0, 38, 9), off(1000, 38, 9)}, 2.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(soundingLoad(c.buffer, 0.5, 256, 2.0).voiceSeconds, c.voiceSeconds, 1e-9) << c.what;
    EXPECT_TRUE(sustainsWhileHeld(19) && sustainsWhileHeld(48) && sustainsWhileHeld(89));
    EXPECT_FALSE(sustainsWhileHeld(0) || sustainsWhileHeld(24) || sustainsWhileHeld(46) || sustainsWhileHeld(115));
}

} // namespace
} // namespace fretlore::sound
