/*
 * Runs NotePlayer against FakeStreamService, which records calls and posts notifications without
 * playing anything. A play makes the service probe, open, reset, set the division, queue and
 * restart at once. The test then releases the first-event and end-of-buffer notifications itself
 * and lets the event loop deliver them through settle(). Settings are plain PlayerSettings values,
 * changed through changeSettings or setSettings, and each field is clamped on the way in. Besides
 * strings and single notes, the player takes a phrase with its own settings and a stream built
 * beforehand; the tests check the buffers each one queues and the loop count each one obeys.
 */
#include "fake_stream_service.h"
#include "play_text.h"

#include "sound/midi_stream.h"
#include "sound/note_string.h"
#include "sound/phrase.h"
#include "sound/qt/note_player.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace fretlore {
namespace {

using fretlore::test_support::changeSettings;
using fretlore::test_support::playText;
using sound::testing::FakeStreamService;

// The events after the 15 opening controllers.
sound::StreamBuffer body(const sound::StreamBuffer& buffer)
{
    // Needs at least kOpeningEventCount events. Index kOpeningEventCount of the full buffer
    // becomes index 0 here, so lastQueued.at(16) is body()[1].
    return sound::StreamBuffer(buffer.begin() + sound::kOpeningEventCount, buffer.end());
}

// Lets the event loop deliver the notifications that are waiting.
void settle()
{
    // Handling one notification can post another: a Done leads to close, and close posts Closed.
    // Several passes let those later notifications arrive too.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class PlayerLifeCycle : public ::testing::Test {
protected:
    // Declared before player, so the player is destroyed first and its destructor can still reach
    // the service.
    FakeStreamService service;
    std::unique_ptr<NotePlayer> player = std::make_unique<NotePlayer>(&service);
};

TEST(NotePlayerInterface, InstrumentListHasItsPublishedNamesAndValues)
{
    // 175 names, indexed by instrument number.
    ASSERT_EQ(sound::kInstrumentNames.size(), 175u);
    struct Named {
        std::string_view name;
        sound::Instrument value;
        int number;
    };
    using I = sound::Instrument;
    for (const Named& n :
         {Named{"AcousticGrandPiano", I::AcousticGrandPiano, 0},
          Named{"AcousticNylonGuitar", I::AcousticNylonGuitar, 24}, Named{"StringEnsemble1", I::StringEnsemble1, 48},
          Named{"ChoirAahs", I::ChoirAahs, 52}, Named{"SynthVoice", I::SynthVoice, 54},
          Named{"NewAgePad", I::NewAgePad, 88}, Named{"WarmPad", I::WarmPad, 89}, Named{"HaloPad", I::HaloPad, 94},
          Named{"SweepPad", I::SweepPad, 95}, Named{"SynthFXAtmosphere", I::SynthFXAtmosphere, 99},
          Named{"Shanai", I::Shanai, 111}, Named{"Gunshot", I::Gunshot, 127},
          Named{"AcousticBassDrum", I::AcousticBassDrum, 128}, Named{"AcousticSnare", I::AcousticSnare, 131},
          Named{"OpenTriangle", I::OpenTriangle, 174}}) {
        EXPECT_EQ(static_cast<int>(n.value), n.number) << n.name;
        // The number maps back to the enumerator's name. Numbers just outside 0 to 174, on either
        // side, are checked below.
        EXPECT_EQ(sound::instrumentName(n.number), n.name);
    }
    EXPECT_EQ(sound::instrumentName(-1), "");
    EXPECT_EQ(sound::instrumentName(175), "");
}

TEST(NotePlayerInterface, DefaultsAndClampedSettings)
{
    FakeStreamService service;
    NotePlayer p(&service);
    const sound::PlayerSettings& s = p.settings();
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.pan, 0);
    EXPECT_EQ(s.pitchBendDuration, 100);
    EXPECT_EQ(s.duration, 50u);
    EXPECT_EQ(s.octave, 4);
    EXPECT_EQ(s.note, 0);
    EXPECT_EQ(s.instrument, 0);
    EXPECT_EQ(s.channel, 0);
    EXPECT_EQ(s.loops, 1u);
    EXPECT_FALSE(s.sustain);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isReady());
    EXPECT_EQ(p.device(), -1);

    struct Case {
        const char* name;
        // A pointer to an int member lets one loop set and read every field the same way.
        int sound::PlayerSettings::*field;
        int below, low, above, high;
    };
    using S = sound::PlayerSettings;
    for (const Case& c :
         {Case{"volume", &S::volume, -1, 0, 101, 100}, Case{"pan", &S::pan, -101, -100, 101, 100},
          Case{"reverb", &S::reverb, -5, 0, 500, 100}, Case{"chorus", &S::chorus, -5, 0, 127, 100},
          Case{"modulation", &S::modulation, -1, 0, 101, 100}, Case{"pitchBend", &S::pitchBend, -121, -120, 121, 120},
          Case{"pitchBendDelay", &S::pitchBendDelay, -1, 0, 101, 100},
          Case{"pitchBendDuration", &S::pitchBendDuration, -1, 0, 101, 100}, Case{"octave", &S::octave, -1, 0, 11, 10},
          Case{"note", &S::note, -1, 0, 12, 11}, Case{"instrument", &S::instrument, -1, 0, 175, 174},
          Case{"channel", &S::channel, -1, 0, 16, 15}}) {
        // Each case starts from default settings, so only one field is out of range. setSettings
        // clamps it; for example, pitchBend -121 becomes -120.
        sound::PlayerSettings changed;
        changed.*c.field = c.below;
        p.setSettings(changed);
        EXPECT_EQ(p.settings().*c.field, c.low) << c.name;
        changed.*c.field = c.above;
        p.setSettings(changed);
        EXPECT_EQ(p.settings().*c.field, c.high) << c.name;
    }
    // Lengths and counts have no upper bound.
    sound::PlayerSettings longest;
    // duration and loops are unsigned and kept as given even near the 32-bit limit, so the whole
    // struct compares equal afterwards.
    longest.duration = 4000000000u;
    longest.loops = 4000000000u;
    p.setSettings(longest);
    EXPECT_EQ(p.settings(), longest);
}

TEST_F(PlayerLifeCycle, PlaysAStringThroughTheServiceInOrder)
{
    ASSERT_TRUE(playText(*player, "C4,E4,G4"));
    // The default device id -1 goes to both probe and open.
    EXPECT_EQ(service.calls, (QStringList{"probe -1", "open -1", "reset", "division 50", "queue", "restart"}));
    EXPECT_EQ(service.lastQueued,
              sound::buildStream(sound::parseNoteString("C4,E4,G4", player->settings()), player->settings()));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->isReady());
    // A successful play leaves the service with a nonzero owner.
    EXPECT_EQ(service.owner() != 0, true);

    // isReady stays false until the first event is reported.
    service.playFirstEvent();
    settle();
    EXPECT_TRUE(player->isReady());
    // finishBuffer clears the fake's pending flag, so the player's stop call posts no second Done.
    // The six play calls are followed by stop, reset and close.
    service.finishBuffer();
    settle();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(service.streamOpen);
    EXPECT_EQ(service.calls.mid(6), (QStringList{"stop", "reset", "close"}));
}

TEST_F(PlayerLifeCycle, SecondRequestBeforeTheFirstEventIsRefused)
{
    ASSERT_TRUE(playText(*player, "C4"));
    // Both the text and the single note are refused, and no second open happens.
    EXPECT_FALSE(playText(*player, "E4"));
    EXPECT_FALSE(player->playNote(60));
    EXPECT_EQ(service.openCount, 1);

    // Once the first event has played, a new request stops the running stream and replaces it.
    service.playFirstEvent();
    settle();
    // The fake's open fails while a stream is open. openCount 2 shows the running stream was
    // closed before the new open, inside this one call.
    ASSERT_TRUE(playText(*player, "E4"));
    EXPECT_EQ(service.openCount, 2);
    EXPECT_EQ(body(service.lastQueued).size(), 3u);
    // Index 16 comes after the 15 opening events and the program change. It holds status 0x90, key
    // 0x34 = 52 (E4, where C4 is 48) and velocity 0x7f.
    EXPECT_EQ(service.lastQueued.at(16).word, 0x007f3490u);
    EXPECT_TRUE(service.calls.contains("stop"));
}

TEST_F(PlayerLifeCycle, LoopsZeroRepeatsUntilStop)
{
    // loops 0 means no limit: each Done queues the buffer again.
    changeSettings(*player, [](sound::PlayerSettings& s) { s.loops = 0; });
    ASSERT_TRUE(playText(*player, "C4"));
    service.playFirstEvent();
    settle();
    for (int i = 0; i < 5; ++i) {
        service.finishBuffer();
        settle();
        ASSERT_TRUE(player->isPlaying());
    }
    // The first queue plus one per Done: 1 + 5 = 6.
    EXPECT_EQ(service.queueCount, 6);
    // The fake's stop posts a Done because a buffer is pending. The unchanged queueCount shows
    // that this Done starts no new pass.
    player->stop();
    settle();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(service.streamOpen);
    EXPECT_EQ(service.queueCount, 6);
}

TEST_F(PlayerLifeCycle, LoopsCountsThePlays)
{
    // The first play counts toward the three, so the third Done ends it.
    changeSettings(*player, [](sound::PlayerSettings& s) { s.loops = 3; });
    ASSERT_TRUE(playText(*player, "C4"));
    service.playFirstEvent();
    settle();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(player->isPlaying()) << i;
        service.finishBuffer();
        settle();
    }
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(service.queueCount, 3);
}

TEST_F(PlayerLifeCycle, APhraseIsPlayedWithItsOwnSettings)
{
    sound::PlayerSettings settings;
    settings.instrument = 89;
    settings.sustain = true;
    settings.volume = 130; // clamped like the player's own
    settings.loops = 2;
    const int notes[] = {48, 52};
    const sound::Phrase phrase = sound::pad(89, notes, 400);
    // These settings apply to this play only. The queued stream uses them with volume clamped to
    // 100, while the player's own settings stay at the defaults.
    ASSERT_TRUE(player->play(phrase, settings));
    sound::PlayerSettings clamped = settings;
    clamped.volume = 100;
    EXPECT_EQ(service.lastQueued, sound::buildStream(sound::phraseEvents(phrase, clamped), clamped));
    EXPECT_EQ(player->settings(), sound::PlayerSettings{});

    // Two passes, as the phrase's settings say; the player's own loop count stays 1.
    service.playFirstEvent();
    settle();
    service.finishBuffer();
    settle();
    // The first Done queues the second pass. The second Done ends the play at two queues,
    // following the phrase's loops = 2.
    ASSERT_TRUE(player->isPlaying());
    service.finishBuffer();
    settle();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(service.queueCount, 2);

    // A phrase holding only a gap gives no event, so the play is refused and the player stays
    // ready.
    EXPECT_FALSE(player->play(sound::Phrase{sound::PhraseItem::gap(10)}, settings)) << "no event, nothing plays";
    EXPECT_TRUE(player->isReady());
}

TEST_F(PlayerLifeCycle, StopBeforeTheFirstEventDoesNotStopButEndsTheLoop)
{
    changeSettings(*player, [](sound::PlayerSettings& s) { s.loops = 0; });
    ASSERT_TRUE(playText(*player, "C4"));
    // Before the first event, stop only ends the loop. The service's stop is not called, and the
    // stream plays on until its Done.
    player->stop();
    settle();
    EXPECT_FALSE(service.calls.contains("stop"));
    EXPECT_TRUE(player->isPlaying());

    service.playFirstEvent();
    service.finishBuffer();
    settle();
    EXPECT_FALSE(player->isPlaying());
    // A single queue despite loops 0, because of the earlier stop.
    EXPECT_EQ(service.queueCount, 1);
}

TEST_F(PlayerLifeCycle, StringWithoutEventsReturnsFalseAndStaysReady)
{
    // Each of these gives no event: empty, blank, items the parser turns into nothing, and a bare
    // number, which is a delay.
    for (const char* text : {"", "   ", "Bb4,H2", "30"}) {
        EXPECT_FALSE(playText(*player, text)) << text;
        EXPECT_TRUE(player->isReady()) << text;
        EXPECT_FALSE(player->isPlaying()) << text;
    }
    EXPECT_EQ(service.openCount, 0);
    EXPECT_TRUE(playText(*player, "C4"));
}

// A stream built beforehand is played as it is, repeated by the player's own loop count; an empty
// one is refused like a string without events.
TEST_F(PlayerLifeCycle, AStreamBuiltBeforehandIsPlayedUnchanged)
{
    // openCount stays 0, so the refusal comes before the service opens anything.
    EXPECT_FALSE(player->play(sound::StreamBuffer()));
    EXPECT_TRUE(player->isReady());
    EXPECT_EQ(service.openCount, 0);

    sound::PlayerSettings other;
    other.instrument = 40;
    other.duration = 7;
    // The stream is built with instrument 40 and duration 7, which the player does not share. A
    // queue that matches it shows the player did not rebuild it.
    const sound::StreamBuffer stream = sound::buildStream(sound::parseNoteString("C4,E4", other), other);
    changeSettings(*player, [](sound::PlayerSettings& s) { s.loops = 2; });
    ASSERT_TRUE(player->play(stream));
    EXPECT_EQ(service.lastQueued, stream);
    service.playFirstEvent();
    settle();
    service.finishBuffer();
    settle();
    // The second pass queues the very same buffer again.
    EXPECT_EQ(service.lastQueued, stream);
    service.finishBuffer();
    settle();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(service.queueCount, 2);
}

TEST_F(PlayerLifeCycle, NoOutputRefusesAtOnce)
{
    service.probeOk = false;
    // With the probe failing, the player reports no output and refuses before any open.
    EXPECT_FALSE(player->outputAvailable());
    EXPECT_FALSE(playText(*player, "C4"));
    EXPECT_EQ(service.openCount, 0);
    EXPECT_TRUE(player->isReady());

    service.probeOk = true;
    service.openOk = false;
    // A failing open leaves the player ready and not playing.
    EXPECT_FALSE(playText(*player, "C4"));
    EXPECT_TRUE(player->isReady());
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(PlayerLifeCycle, FailedSubmissionClosesTheStreamAndLeavesThePlayerReady)
{
    service.queueOk = false;
    EXPECT_FALSE(playText(*player, "C4"));
    // settle delivers the Closed from the player's close. The later successful play shows nothing
    // is left stuck.
    settle();
    EXPECT_TRUE(player->isReady());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(service.streamOpen);

    service.queueOk = true;
    EXPECT_TRUE(playText(*player, "C4"));
}

TEST_F(PlayerLifeCycle, OutputAvailableIsTrueWhileAStreamIsOpen)
{
    ASSERT_TRUE(playText(*player, "C4"));
    service.probeOk = false;
    // While a stream is open, the answer is true without a probe, so no call is recorded.
    EXPECT_TRUE(player->outputAvailable());
    service.calls.clear();
    player->outputAvailable();
    EXPECT_TRUE(service.calls.isEmpty());
}

TEST_F(PlayerLifeCycle, TheFirstPlayerOwnsTheOutput)
{
    // other shares the service. It stays refused after player's stream ends, while player can
    // still play again.
    NotePlayer other(&service);
    ASSERT_TRUE(playText(*player, "C4"));
    service.playFirstEvent();
    service.finishBuffer();
    settle();
    ASSERT_FALSE(player->isPlaying());
    EXPECT_FALSE(playText(other, "C4"));
    EXPECT_TRUE(other.isReady());
    EXPECT_TRUE(playText(*player, "C4"));
}

TEST_F(PlayerLifeCycle, PlayAndPlayNoteBuildASingleNote)
{
    changeSettings(*player, [](sound::PlayerSettings& s) {
        // Note 4 (E) in octave 3 gives key 3 * 12 + 4 = 40 = 0x28. The off comes after the 80-tick
        // duration.
        s.note = 4;
        s.octave = 3;
        s.duration = 80;
        // Instrument 24 gives program change data 0x18.
        s.instrument = static_cast<int>(sound::Instrument::AcousticNylonGuitar);
    });
    ASSERT_TRUE(player->play());
    EXPECT_EQ(body(service.lastQueued),
              (sound::StreamBuffer{{0, 0, 0x000018c0}, {0, 0, 0x007f2890}, {80, 0, 0x00002890}}));
}

TEST_F(PlayerLifeCycle, SetDeviceChecksTheOutputListAndStoresTheIdAnyway)
{
    // Two ports plus the built-in synthesizer, so ids -1 to 1 are accepted.
    service.devices = 2;
    EXPECT_TRUE(player->setDevice(-1));
    EXPECT_TRUE(player->setDevice(1));
    // Out of range, so false is returned, yet device() reports 2 afterwards.
    EXPECT_FALSE(player->setDevice(2));
    EXPECT_EQ(player->device(), 2);
    EXPECT_FALSE(player->setDevice(-2));
    ASSERT_TRUE(player->setDevice(1));
    ASSERT_TRUE(playText(*player, "C4"));
    EXPECT_TRUE(service.calls.contains("open 1"));
}

TEST_F(PlayerLifeCycle, DestroyingThePlayerEndsItsStream)
{
    ASSERT_TRUE(playText(*player, "C4"));
    service.playFirstEvent();
    settle();
    // With no settle, streamOpen is false at once, so the destructor itself stops and closes the
    // stream.
    player.reset();
    EXPECT_FALSE(service.streamOpen);
    EXPECT_TRUE(service.calls.contains("stop"));
}

} // namespace
} // namespace fretlore
