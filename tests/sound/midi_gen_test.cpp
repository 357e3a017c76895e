/*
 * Drives TMidiGen against FakeStreamService, which plays nothing and only records calls and posts
 * notifications, so each test can step a play through its life by hand. PlayString makes the
 * service probe, open, reset, set the division, queue and restart at once. The test then releases
 * the first-event and end-of-buffer notifications itself and runs the event loop with settle() so
 * the player can react. The enum and property tests read the player through Qt's meta-object
 * system, checking names, values and clamping. The rest cover refusal before the first event, loop
 * counts, failure paths, device choice and cleanup on destruction.
 */
#include "fake_stream_service.h"

#include "sound/midi_stream.h"
#include "sound/qt/midi_gen.h"

#include <QCoreApplication>
#include <QMetaEnum>

#include <gtest/gtest.h>

#include <memory>

namespace fretlore {
namespace {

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
    // Several passes are needed because handling one notification can post another. A Done makes
    // the player call stop, reset and close, and close posts a Closed that a later pass must
    // deliver.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class PlayerLifeCycle : public ::testing::Test {
protected:
    // service is declared before player, so the player is destroyed first and its destructor can
    // still call into the service.
    FakeStreamService service;
    // A unique_ptr lets DestroyingThePlayerEndsItsStream destroy the player partway through a
    // test.
    std::unique_ptr<TMidiGen> player = std::make_unique<TMidiGen>(&service);
};

TEST(TMidiGenInterface, EnumerationsHaveTheirPublishedNamesAndValues)
{
    const QMetaEnum instruments = QMetaEnum::fromType<TMidiGen::TMGInstrument>();
    // 175 keys. The loop below checks that their values run 0 to 174 in declaration order, with no
    // gaps.
    ASSERT_EQ(instruments.keyCount(), 175);
    for (int i = 0; i < instruments.keyCount(); ++i)
        EXPECT_EQ(instruments.value(i), i);
    struct Named {
        const char* key;
        int value;
    };
    for (const Named& n :
         {Named{"mgAcousticGrandPiano", 0}, Named{"mgAcousticNylonGuitar", 24}, Named{"mgStringEnsemble1", 48},
          Named{"mgChoirAahs", 52}, Named{"mgSynthVoice", 54}, Named{"mgNewAgePad", 88}, Named{"mgWarmPad", 89},
          Named{"mgHaloPad", 94}, Named{"mgSweepPad", 95}, Named{"mgSynthFXAtmosphere", 99}, Named{"mgShanai", 111},
          Named{"mgGunshot", 127}, Named{"mgAcousticBassDrum", 128}, Named{"mgAcousticSnare", 131},
          Named{"mgOpenTriangle", 174}})
        EXPECT_EQ(instruments.keyToValue(n.key), n.value) << n.key;

    const QMetaEnum notes = QMetaEnum::fromType<TMidiGen::TMGNote>();
    ASSERT_EQ(notes.keyCount(), 12);
    EXPECT_STREQ(notes.valueToKey(1), "mgCsharp");
    EXPECT_STREQ(notes.valueToKey(11), "mgB");
    const QMetaEnum channels = QMetaEnum::fromType<TMidiGen::TMGChannel>();
    ASSERT_EQ(channels.keyCount(), 16);
    // mgCh10 has to carry the same value that the stream code uses for the drum channel.
    EXPECT_EQ(channels.keyToValue("mgCh10"), sound::kDrumChannel);
}

TEST(TMidiGenInterface, DefaultsAndClampingSetters)
{
    FakeStreamService service;
    TMidiGen p(&service);
    EXPECT_EQ(p.Volume(), 100);
    EXPECT_EQ(p.Pan(), 0);
    EXPECT_EQ(p.PBDuration(), 100);
    EXPECT_EQ(p.Duration(), 50u);
    EXPECT_EQ(p.Octave(), 4);
    EXPECT_EQ(p.Note(), TMidiGen::mgC);
    EXPECT_EQ(p.Instrument(), TMidiGen::mgAcousticGrandPiano);
    EXPECT_EQ(p.Channel(), TMidiGen::mgCh01);
    EXPECT_EQ(p.Loops(), 1u);
    EXPECT_FALSE(p.Sustain());
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsReady());
    EXPECT_EQ(p.Device(), -1);

    struct Case {
        const char* property;
        int below, low, above, high;
    };
    for (const Case& c :
         {Case{"Volume", -1, 0, 101, 100}, Case{"Pan", -101, -100, 101, 100}, Case{"Reverb", -5, 0, 500, 100},
          Case{"Chorus", -5, 0, 127, 100}, Case{"Modulation", -1, 0, 101, 100}, Case{"PitchBend", -121, -120, 121, 120},
          Case{"PBDelay", -1, 0, 101, 100}, Case{"PBDuration", -1, 0, 101, 100}, Case{"Octave", -1, 0, 11, 10},
          Case{"Note", -1, 0, 12, 11}, Case{"Instrument", -1, 0, 175, 174}, Case{"Channel", -1, 0, 16, 15}}) {
        // QObject::setProperty returns true only for a declared writable property, so the ASSERT
        // also catches a renamed property. Reading the value back shows the clamp: Volume -1 reads
        // 0, and 101 reads 100.
        ASSERT_TRUE(p.setProperty(c.property, c.below)) << c.property;
        EXPECT_EQ(p.property(c.property).toInt(), c.low) << c.property;
        ASSERT_TRUE(p.setProperty(c.property, c.above)) << c.property;
        EXPECT_EQ(p.property(c.property).toInt(), c.high) << c.property;
    }
    // Duration is unsigned and has no upper clamp, so a value near the 32-bit limit is kept as
    // given.
    p.setDuration(4000000000u);
    EXPECT_EQ(p.Duration(), 4000000000u);
    // IsPlaying is read-only, so the write is refused.
    EXPECT_FALSE(p.setProperty("IsPlaying", true));
}

TEST_F(PlayerLifeCycle, PlaysAStringThroughTheServiceInOrder)
{
    ASSERT_TRUE(player->PlayString("C4,E4,G4"));
    // The default device id -1 goes to both probe and open.
    EXPECT_EQ(service.calls, (QStringList{"probe -1", "open -1", "reset", "division 50", "queue", "restart"}));
    EXPECT_EQ(service.lastQueued,
              sound::buildStream(sound::parseNoteString("C4,E4,G4", player->settings()), player->settings()));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FALSE(player->IsReady());
    // A successful play leaves the service with a nonzero owner.
    EXPECT_EQ(service.owner() != 0, true);

    // IsReady stays false until the first event is reported, even though the stream is already
    // running.
    service.playFirstEvent();
    settle();
    EXPECT_TRUE(player->IsReady());
    // finishBuffer clears the fake's pending flag, so the player's later stop call posts no second
    // Done. The six play calls are followed by stop, reset and close.
    service.finishBuffer();
    settle();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(service.streamOpen);
    EXPECT_EQ(service.calls.mid(6), (QStringList{"stop", "reset", "close"}));
}

TEST_F(PlayerLifeCycle, SecondRequestBeforeTheFirstEventIsRefused)
{
    ASSERT_TRUE(player->PlayString("C4"));
    // Both kinds of request are refused while no first event has played, and nothing is opened a
    // second time.
    EXPECT_FALSE(player->PlayString("E4"));
    EXPECT_FALSE(player->PlayNote(60));
    EXPECT_EQ(service.openCount, 1);

    // Once the first event has played, a new request stops the running stream and replaces it.
    service.playFirstEvent();
    settle();
    // The fake's open fails while a stream is open. openCount 2 therefore shows the old stream was
    // closed before the new one was opened, all within this call.
    ASSERT_TRUE(player->PlayString("E4"));
    EXPECT_EQ(service.openCount, 2);
    EXPECT_EQ(body(service.lastQueued).size(), 3u);
    // Index 16 follows the 15 opening events and the program change. It holds status 0x90, key
    // 0x34 = 52 (E4, where C4 is 48) and velocity 0x7f.
    EXPECT_EQ(service.lastQueued.at(16).word, 0x007f3490u);
    EXPECT_TRUE(service.calls.contains("stop"));
}

TEST_F(PlayerLifeCycle, LoopsZeroRepeatsUntilStop)
{
    // Loops 0 puts no limit on the plays: each Done queues the buffer again.
    player->setLoops(0);
    ASSERT_TRUE(player->PlayString("C4"));
    service.playFirstEvent();
    settle();
    for (int i = 0; i < 5; ++i) {
        service.finishBuffer();
        settle();
        ASSERT_TRUE(player->IsPlaying());
    }
    // One first queue plus one per finished buffer: 1 + 5 = 6.
    EXPECT_EQ(service.queueCount, 6);
    // A buffer is pending here, so the fake's stop posts a Done. queueCount staying at 6 shows
    // that this Done does not queue again after Stop.
    player->Stop();
    settle();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(service.streamOpen);
    EXPECT_EQ(service.queueCount, 6);
}

TEST_F(PlayerLifeCycle, LoopsCountsThePlays)
{
    // Loops 3 counts the first play, so the third Done ends the play with three queues in all.
    player->setLoops(3);
    ASSERT_TRUE(player->PlayString("C4"));
    service.playFirstEvent();
    settle();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(player->IsPlaying()) << i;
        service.finishBuffer();
        settle();
    }
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(service.queueCount, 3);
}

TEST_F(PlayerLifeCycle, StopBeforeTheFirstEventDoesNotStopButEndsTheLoop)
{
    player->setLoops(0);
    ASSERT_TRUE(player->PlayString("C4"));
    // Before the first event, Stop does not reach the service's stop. It only ends the loop, and
    // the stream plays on until its Done.
    player->Stop();
    settle();
    EXPECT_FALSE(service.calls.contains("stop"));
    EXPECT_TRUE(player->IsPlaying());

    service.playFirstEvent();
    service.finishBuffer();
    settle();
    EXPECT_FALSE(player->IsPlaying());
    // Only the first queue happens, even with loops 0, because of the earlier Stop.
    EXPECT_EQ(service.queueCount, 1);
}

TEST_F(PlayerLifeCycle, StringWithoutEventsReturnsFalseAndStaysReady)
{
    // None of these strings gives an event: an empty string, blanks, items the parser turns into
    // nothing, and a bare number, which in a note string is a delay.
    for (const char* text : {"", "   ", "Bb4,H2", "30"}) {
        EXPECT_FALSE(player->PlayString(text)) << text;
        EXPECT_TRUE(player->IsReady()) << text;
        EXPECT_FALSE(player->IsPlaying()) << text;
    }
    // Nothing was opened for any of them, and a valid string still plays afterwards.
    EXPECT_EQ(service.openCount, 0);
    EXPECT_TRUE(player->PlayString("C4"));
}

TEST_F(PlayerLifeCycle, NoOutputRefusesAtOnce)
{
    service.probeOk = false;
    // With the probe failing, MidiAvailable is false and PlayString refuses before any open.
    EXPECT_FALSE(player->MidiAvailable());
    EXPECT_FALSE(player->PlayString("C4"));
    EXPECT_EQ(service.openCount, 0);
    EXPECT_TRUE(player->IsReady());

    service.probeOk = true;
    // A failing open leaves the player ready and not playing.
    service.openOk = false;
    EXPECT_FALSE(player->PlayString("C4"));
    EXPECT_TRUE(player->IsReady());
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(PlayerLifeCycle, FailedSubmissionClosesTheStreamAndLeavesThePlayerReady)
{
    service.queueOk = false;
    EXPECT_FALSE(player->PlayString("C4"));
    // settle delivers the Closed from the player's close. The play that succeeds next shows a
    // failed queue leaves no stale state behind.
    settle();
    EXPECT_TRUE(player->IsReady());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(service.streamOpen);

    service.queueOk = true;
    EXPECT_TRUE(player->PlayString("C4"));
}

TEST_F(PlayerLifeCycle, MidiAvailableIsTrueWhileAStreamIsOpen)
{
    ASSERT_TRUE(player->PlayString("C4"));
    // While a stream is open, MidiAvailable answers true without probing: the failing probe has no
    // effect and no call is recorded.
    service.probeOk = false;
    EXPECT_TRUE(player->MidiAvailable());
    service.calls.clear();
    player->MidiAvailable();
    EXPECT_TRUE(service.calls.isEmpty());
}

TEST_F(PlayerLifeCycle, TheFirstPlayerOwnsTheOutput)
{
    // other shares the service. Once player has played on it, other is refused even after player's
    // stream has ended, while player can still play again.
    TMidiGen other(&service);
    ASSERT_TRUE(player->PlayString("C4"));
    service.playFirstEvent();
    service.finishBuffer();
    settle();
    ASSERT_FALSE(player->IsPlaying());
    EXPECT_FALSE(other.PlayString("C4"));
    EXPECT_TRUE(other.IsReady());
    EXPECT_TRUE(player->PlayString("C4"));
}

TEST_F(PlayerLifeCycle, PlayAndPlayNoteBuildASingleNote)
{
    // E is 4 in octave 3, giving key 3 * 12 + 4 = 40 = 0x28. Instrument 24 gives program change
    // data 0x18. The off comes 80 ticks after the on.
    player->setNote(TMidiGen::mgE);
    player->setOctave(3);
    player->setDuration(80);
    player->setInstrument(TMidiGen::mgAcousticNylonGuitar);
    ASSERT_TRUE(player->Play());
    EXPECT_EQ(body(service.lastQueued),
              (sound::StreamBuffer{{0, 0, 0x000018c0}, {0, 0, 0x007f2890}, {80, 0, 0x00002890}}));
}

TEST_F(PlayerLifeCycle, SetDeviceChecksTheOutputListAndStoresTheIdAnyway)
{
    // Two ports plus the built-in synthesizer, so ids -1 to 1 are accepted.
    service.devices = 2;
    EXPECT_TRUE(player->SetDevice(-1));
    EXPECT_TRUE(player->SetDevice(1));
    // 2 is out of range and returns false, yet Device() reports 2 afterwards.
    EXPECT_FALSE(player->SetDevice(2));
    EXPECT_EQ(player->Device(), 2);
    EXPECT_FALSE(player->SetDevice(-2));
    ASSERT_TRUE(player->SetDevice(1));
    ASSERT_TRUE(player->PlayString("C4"));
    EXPECT_TRUE(service.calls.contains("open 1"));
}

TEST_F(PlayerLifeCycle, DestroyingThePlayerEndsItsStream)
{
    ASSERT_TRUE(player->PlayString("C4"));
    service.playFirstEvent();
    settle();
    // There is no settle here: streamOpen is already false, so the destructor itself calls stop
    // and close.
    player.reset();
    EXPECT_FALSE(service.streamOpen);
    EXPECT_TRUE(service.calls.contains("stop"));
}

} // namespace
} // namespace fretlore
