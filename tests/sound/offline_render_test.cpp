/*
 * Exercises the sound back ends without a speaker: the synthesizer engine rendering into buffers,
 * the offline render service driven by a NotePlayer, the system MIDI service, and the mapping of
 * event words to ALSA sequencer events. render plays a note string on a fresh
 * OfflineRenderService, pumps the Qt event loop until the player stops, and returns the
 * interleaved stereo recording. firstDifference finds the frame where two such recordings part.
 * Timing checks count frames per tick and allow two milliseconds of slack.
 */
#include "play_text.h"

#include "sound/midi_stream.h"
#include "sound/qt/alsa_sequencer_service.h"
#include "sound/qt/note_player.h"
#include "sound/qt/offline_render_service.h"
#include "sound/qt/synth_engine.h"
#include "sound/qt/system_midi_service.h"

#include <alsa/asoundlib.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fretlore::sound {
namespace {

using fretlore::test_support::changeSettings;
using fretlore::test_support::playText;

constexpr int kRate = OfflineRenderService::kDefaultSampleRate;
// Integer division: the whole frames in one tick at the default rate.
constexpr std::size_t kFramesPerTick = kRate / kTicksPerSecond;
// Frames in 2 ms, the timing slack. At a rate of 48000 that is 48000 / 500 = 96 frames.
constexpr std::size_t kTwoMs = kRate / 500;

void settle()
{
    // The player advances through queued Qt events, so each call gives it five passes of the event
    // loop.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Plays the string on a fresh offline renderer and returns what it recorded.
std::vector<std::int16_t> render(const QString& text, void (*configure)(NotePlayer&) = nullptr)
{
    // A new service per call keeps one rendering's samples out of the next.
    OfflineRenderService service;
    NotePlayer player(&service);
    // Applied before play, so the changed settings shape both the parse and the stream.
    if (configure)
        configure(player);
    EXPECT_TRUE(playText(player, text)) << text.toStdString() << ": " << service.errorString().toStdString();
    // Capped at 1000 settles, so a player that never stops fails the check below instead of
    // hanging the run.
    for (int i = 0; i < 1000 && player.isPlaying(); ++i)
        settle();
    EXPECT_FALSE(player.isPlaying());
    return service.recording();
}

// First frame at which two interleaved stereo recordings differ.
std::size_t firstDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b)
{
    // Compares only the common length. If one recording is a prefix of the other, the result is
    // the shorter one's frame count.
    const auto n = std::min(a.size(), b.size());
    const auto at = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
    // There are two samples per stereo frame, so halving the sample index gives the frame.
    return static_cast<std::size_t>(at.first - a.begin()) / 2;
}

TEST(SoundFont, TheGeneralMidiSoundFontIsInstalled)
{
    // The synthesis tests below load this file, so a failure here names the cause directly.
    ASSERT_TRUE(QFileInfo(QString::fromUtf8(kDefaultSoundFont)).isReadable())
        << kDefaultSoundFont << " is missing; scripts/setup-deps installs timgm6mb-soundfont";
}

TEST(SynthEngine, SendsEachEventAtItsExactFrame)
{
    SynthEngine engine;
    ASSERT_TRUE(engine.load(kDefaultSoundFont, kRate));
    int positions = 0;
    int dones = 0;
    // Counts callbacks. The only event carrying kPositionFlag should fire onPosition once, and
    // onDone should fire once after the last event.
    engine.onPosition = [&] { ++positions; };
    engine.onDone = [&] { ++dones; };
    // A note on one tick after the start and off three ticks later.
    engine.start({{0, 0, shortMessage(0xB0, 7, 127) | kPositionFlag}, {1, 0, 0x007f3c90}, {3, 0, 0x00003c90}},
                 kTicksPerQuarter);
    // Five ticks of frames pass every event, so the engine must finish within this single render
    // call.
    std::vector<float> left(5 * kFramesPerTick);
    std::vector<float> right(left.size());
    engine.render(left.data(), right.data(), static_cast<int>(left.size()));
    EXPECT_EQ(positions, 1);
    EXPECT_EQ(dones, 1);
    EXPECT_FALSE(engine.playing());
    // Silence is not exactly 0: the reverb keeps a tiny offset against denormals.
    const auto firstSound =
        std::find_if(left.begin(), left.end(), [](float v) { return std::abs(v) > 1e-6f; }) - left.begin();
    EXPECT_GE(firstSound, static_cast<std::ptrdiff_t>(kFramesPerTick));
    EXPECT_LT(firstSound, static_cast<std::ptrdiff_t>(kFramesPerTick + kTwoMs));
}

TEST(OfflineRenderer, SameStreamSameSamples)
{
    const QString text = QStringLiteral("C4,E4,G4;80,20,I24,C3,N70;30");
    // Rendering is deterministic: two fresh services give identical samples.
    const std::vector<std::int16_t> first = render(text);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(render(text), first);

    // The same service again: a new stream starts from the same state.
    OfflineRenderService service;
    NotePlayer player(&service);
    // Two streams through one service must each record the same samples as a fresh service, so
    // nothing from the earlier stream may carry over.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(playText(player, text));
        for (int i = 0; i < 1000 && player.isPlaying(); ++i)
            settle();
        EXPECT_EQ(service.recording(), first) << "round " << round;
    }
}

TEST(OfflineRenderer, EveryLoopReplaysTheBufferRightAfterTheLast)
{
    const QString text = QStringLiteral("C4;30");
    const auto once = render(text);
    const auto twice =
        render(text, [](NotePlayer& p) { changeSettings(p, [](sound::PlayerSettings& s) { s.loops = 2; }); });
    // The one-loop rendering holds the note and its release tail. The two-loop rendering departs
    // from it where the second pass begins, which must be 30 ticks in, within 2 ms.
    const std::size_t repeat = firstDifference(once, twice);
    EXPECT_GE(repeat, 30 * kFramesPerTick);
    EXPECT_LT(repeat, 30 * kFramesPerTick + kTwoMs);
    EXPECT_GT(twice.size(), once.size());
}

TEST(OfflineRenderer, VolumeReachesTheSynthesizer)
{
    const auto silent = render(QStringLiteral("C4,E4"), [](NotePlayer& p) {
        changeSettings(p, [](sound::PlayerSettings& s) { s.volume = 0; });
    });
    // At volume 0 every sample must be exactly zero, not merely quiet.
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](std::int16_t v) { return v == 0; }));
    const auto loud = render(QStringLiteral("C4,E4"));
    EXPECT_GT(*std::max_element(loud.begin(), loud.end()), 1000);
}

TEST(OfflineRenderer, WithoutSoundFontNothingPlays)
{
    OfflineRenderService service(QStringLiteral("/nonexistent/none.sf2"));
    NotePlayer player(&service);
    // A SoundFont that cannot load leaves no output. play fails, the player stays ready and idle,
    // and the service reports why.
    EXPECT_FALSE(player.outputAvailable());
    EXPECT_FALSE(playText(player, "C4"));
    EXPECT_TRUE(player.isReady());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(service.errorString().isEmpty());
}

TEST(SystemOutput, ListsTheBuiltInSynthesizerFirstAndFailsCleanlyWithoutSoundFont)
{
    // With a missing SoundFont the built-in synthesizer gives up before any audio device is touched.
    SystemMidiService service(QStringLiteral("/nonexistent/none.sf2"));
    const QStringList names = service.outputNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QStringLiteral("Built-in synthesizer"));
    // The list is the built-in synthesizer followed by one name per ALSA port.
    EXPECT_EQ(names.size(), 1 + service.deviceCount());
    // Neither -1, -2 nor an index past the last port opens here.
    EXPECT_FALSE(service.probe(-1));
    EXPECT_FALSE(service.open(-1));
    EXPECT_FALSE(service.open(service.deviceCount())); // past the last ALSA port
    EXPECT_FALSE(service.open(-2));
    // An empty driver name shows that no audio driver was chosen.
    EXPECT_FALSE(service.builtin().driverName().size() > 0);

    NotePlayer player(&service);
    EXPECT_FALSE(playText(player, "C4"));
    // A failed play leaves the player ready for the next one.
    EXPECT_TRUE(player.isReady());
}

TEST(AlsaSequencer, EventWordsBecomeSequencerEvents)
{
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    ASSERT_TRUE(toSequencerEvent(0x007f3091, &ev));
    EXPECT_EQ(ev.type, SND_SEQ_EVENT_NOTEON);
    EXPECT_EQ(ev.data.note.channel, 1);
    EXPECT_EQ(ev.data.note.note, 48);
    EXPECT_EQ(ev.data.note.velocity, 127);

    // A note off is a note on with velocity 0, passed on as such.
    ASSERT_TRUE(toSequencerEvent(0x00003090, &ev));
    EXPECT_EQ(ev.type, SND_SEQ_EVENT_NOTEON);
    EXPECT_EQ(ev.data.note.velocity, 0);

    ASSERT_TRUE(toSequencerEvent(0x400079b9, &ev));
    EXPECT_EQ(ev.type, SND_SEQ_EVENT_CONTROLLER);
    EXPECT_EQ(ev.data.control.channel, 9);
    EXPECT_EQ(ev.data.control.param, 121u);
    EXPECT_EQ(ev.data.control.value, 0);

    ASSERT_TRUE(toSequencerEvent(0x000018c0, &ev));
    EXPECT_EQ(ev.type, SND_SEQ_EVENT_PGMCHANGE);
    EXPECT_EQ(ev.data.control.value, 24);

    ASSERT_TRUE(toSequencerEvent(0x007f7ce0, &ev)); // 16380
    EXPECT_EQ(ev.type, SND_SEQ_EVENT_PITCHBEND);
    // ALSA holds pitch bend signed about the centre, so the 14-bit value 16380 arrives as 16380 -
    // 8192 = 8188.
    EXPECT_EQ(ev.data.control.value, 16380 - 8192);

    // The all-zero word maps to no sequencer event and is refused.
    EXPECT_FALSE(toSequencerEvent(0x00000000, &ev));
}

TEST(AlsaSequencer, OpeningAMissingPortFailsCleanly)
{
    AlsaSequencerService service;
    const int count = service.deviceCount();
    EXPECT_EQ(service.outputNames().size(), count);
    // With count ports, index count is one past the last. queue and close fail because nothing was
    // opened.
    EXPECT_FALSE(service.probe(count));
    EXPECT_FALSE(service.open(count));
    EXPECT_FALSE(service.open(-1));
    EXPECT_FALSE(service.queue({}));
    EXPECT_FALSE(service.close());
}

} // namespace
} // namespace fretlore::sound
