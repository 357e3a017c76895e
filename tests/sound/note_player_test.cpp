#include "fake_stream_service.h"

#include "sound/midi_stream.h"
#include "sound/qt/note_player.h"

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
    return sound::StreamBuffer(buffer.begin() + sound::kOpeningEventCount, buffer.end());
}

// Lets the event loop deliver the notifications that are waiting.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

class PlayerLifeCycle : public ::testing::Test {
protected:
    FakeStreamService service;
    std::unique_ptr<NotePlayer> player = std::make_unique<NotePlayer>(&service);
};

TEST(NotePlayerInterface, EnumerationsHaveTheirPublishedNamesAndValues)
{
    const QMetaEnum instruments = QMetaEnum::fromType<NotePlayer::Instrument>();
    ASSERT_EQ(instruments.keyCount(), 175);
    for (int i = 0; i < instruments.keyCount(); ++i)
        EXPECT_EQ(instruments.value(i), i);
    struct Named {
        const char* key;
        int value;
    };
    for (const Named& n : {Named{"AcousticGrandPiano", 0}, Named{"AcousticNylonGuitar", 24},
                           Named{"StringEnsemble1", 48}, Named{"ChoirAahs", 52}, Named{"SynthVoice", 54},
                           Named{"NewAgePad", 88}, Named{"WarmPad", 89}, Named{"HaloPad", 94}, Named{"SweepPad", 95},
                           Named{"SynthFXAtmosphere", 99}, Named{"Shanai", 111}, Named{"Gunshot", 127},
                           Named{"AcousticBassDrum", 128}, Named{"AcousticSnare", 131}, Named{"OpenTriangle", 174}})
        EXPECT_EQ(instruments.keyToValue(n.key), n.value) << n.key;

    const QMetaEnum notes = QMetaEnum::fromType<NotePlayer::Note>();
    ASSERT_EQ(notes.keyCount(), 12);
    EXPECT_STREQ(notes.valueToKey(1), "CSharp");
    EXPECT_STREQ(notes.valueToKey(11), "B");
    const QMetaEnum channels = QMetaEnum::fromType<NotePlayer::Channel>();
    ASSERT_EQ(channels.keyCount(), 16);
    EXPECT_EQ(channels.keyToValue("Channel10"), sound::kDrumChannel);
}

TEST(NotePlayerInterface, DefaultsAndClampingSetters)
{
    FakeStreamService service;
    NotePlayer p(&service);
    EXPECT_EQ(p.volume(), 100);
    EXPECT_EQ(p.pan(), 0);
    EXPECT_EQ(p.pitchBendDuration(), 100);
    EXPECT_EQ(p.duration(), 50u);
    EXPECT_EQ(p.octave(), 4);
    EXPECT_EQ(p.note(), NotePlayer::Note::C);
    EXPECT_EQ(p.instrument(), NotePlayer::Instrument::AcousticGrandPiano);
    EXPECT_EQ(p.channel(), NotePlayer::Channel::Channel1);
    EXPECT_EQ(p.loops(), 1u);
    EXPECT_FALSE(p.sustain());
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isReady());
    EXPECT_EQ(p.device(), -1);

    struct Case {
        const char* property;
        int below, low, above, high;
    };
    for (const Case& c :
         {Case{"volume", -1, 0, 101, 100}, Case{"pan", -101, -100, 101, 100}, Case{"reverb", -5, 0, 500, 100},
          Case{"chorus", -5, 0, 127, 100}, Case{"modulation", -1, 0, 101, 100}, Case{"pitchBend", -121, -120, 121, 120},
          Case{"pitchBendDelay", -1, 0, 101, 100}, Case{"pitchBendDuration", -1, 0, 101, 100},
          Case{"octave", -1, 0, 11, 10}, Case{"note", -1, 0, 12, 11}, Case{"instrument", -1, 0, 175, 174},
          Case{"channel", -1, 0, 16, 15}}) {
        ASSERT_TRUE(p.setProperty(c.property, c.below)) << c.property;
        EXPECT_EQ(p.property(c.property).toInt(), c.low) << c.property;
        ASSERT_TRUE(p.setProperty(c.property, c.above)) << c.property;
        EXPECT_EQ(p.property(c.property).toInt(), c.high) << c.property;
    }
    p.setDuration(4000000000u);
    EXPECT_EQ(p.duration(), 4000000000u);
    EXPECT_FALSE(p.setProperty("playing", true));
}

TEST_F(PlayerLifeCycle, PlaysAStringThroughTheServiceInOrder)
{
    ASSERT_TRUE(player->playString("C4,E4,G4"));
    EXPECT_EQ(service.calls, (QStringList{"probe -1", "open -1", "reset", "division 50", "queue", "restart"}));
    EXPECT_EQ(service.lastQueued,
              sound::buildStream(sound::parseNoteString("C4,E4,G4", player->settings()), player->settings()));
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(player->isReady());
    EXPECT_EQ(service.owner() != 0, true);

    service.playFirstEvent();
    settle();
    EXPECT_TRUE(player->isReady());
    service.finishBuffer();
    settle();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(service.streamOpen);
    EXPECT_EQ(service.calls.mid(6), (QStringList{"stop", "reset", "close"}));
}

TEST_F(PlayerLifeCycle, SecondRequestBeforeTheFirstEventIsRefused)
{
    ASSERT_TRUE(player->playString("C4"));
    EXPECT_FALSE(player->playString("E4"));
    EXPECT_FALSE(player->playNote(60));
    EXPECT_EQ(service.openCount, 1);

    // Once the first event has played, a new request stops the running stream and replaces it.
    service.playFirstEvent();
    settle();
    ASSERT_TRUE(player->playString("E4"));
    EXPECT_EQ(service.openCount, 2);
    EXPECT_EQ(body(service.lastQueued).size(), 3u);
    EXPECT_EQ(service.lastQueued.at(16).word, 0x007f3490u);
    EXPECT_TRUE(service.calls.contains("stop"));
}

TEST_F(PlayerLifeCycle, LoopsZeroRepeatsUntilStop)
{
    player->setLoops(0);
    ASSERT_TRUE(player->playString("C4"));
    service.playFirstEvent();
    settle();
    for (int i = 0; i < 5; ++i) {
        service.finishBuffer();
        settle();
        ASSERT_TRUE(player->isPlaying());
    }
    EXPECT_EQ(service.queueCount, 6);
    player->stop();
    settle();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(service.streamOpen);
    EXPECT_EQ(service.queueCount, 6);
}

TEST_F(PlayerLifeCycle, LoopsCountsThePlays)
{
    player->setLoops(3);
    ASSERT_TRUE(player->playString("C4"));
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

TEST_F(PlayerLifeCycle, StopBeforeTheFirstEventDoesNotStopButEndsTheLoop)
{
    player->setLoops(0);
    ASSERT_TRUE(player->playString("C4"));
    player->stop();
    settle();
    EXPECT_FALSE(service.calls.contains("stop"));
    EXPECT_TRUE(player->isPlaying());

    service.playFirstEvent();
    service.finishBuffer();
    settle();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(service.queueCount, 1);
}

TEST_F(PlayerLifeCycle, StringWithoutEventsReturnsFalseAndStaysReady)
{
    for (const char* text : {"", "   ", "Bb4,H2", "30"}) {
        EXPECT_FALSE(player->playString(text)) << text;
        EXPECT_TRUE(player->isReady()) << text;
        EXPECT_FALSE(player->isPlaying()) << text;
    }
    EXPECT_EQ(service.openCount, 0);
    EXPECT_TRUE(player->playString("C4"));
}

TEST_F(PlayerLifeCycle, NoOutputRefusesAtOnce)
{
    service.probeOk = false;
    EXPECT_FALSE(player->outputAvailable());
    EXPECT_FALSE(player->playString("C4"));
    EXPECT_EQ(service.openCount, 0);
    EXPECT_TRUE(player->isReady());

    service.probeOk = true;
    service.openOk = false;
    EXPECT_FALSE(player->playString("C4"));
    EXPECT_TRUE(player->isReady());
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(PlayerLifeCycle, FailedSubmissionClosesTheStreamAndLeavesThePlayerReady)
{
    service.queueOk = false;
    EXPECT_FALSE(player->playString("C4"));
    settle();
    EXPECT_TRUE(player->isReady());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(service.streamOpen);

    service.queueOk = true;
    EXPECT_TRUE(player->playString("C4"));
}

TEST_F(PlayerLifeCycle, OutputAvailableIsTrueWhileAStreamIsOpen)
{
    ASSERT_TRUE(player->playString("C4"));
    service.probeOk = false;
    EXPECT_TRUE(player->outputAvailable());
    service.calls.clear();
    player->outputAvailable();
    EXPECT_TRUE(service.calls.isEmpty());
}

TEST_F(PlayerLifeCycle, TheFirstPlayerOwnsTheOutput)
{
    NotePlayer other(&service);
    ASSERT_TRUE(player->playString("C4"));
    service.playFirstEvent();
    service.finishBuffer();
    settle();
    ASSERT_FALSE(player->isPlaying());
    EXPECT_FALSE(other.playString("C4"));
    EXPECT_TRUE(other.isReady());
    EXPECT_TRUE(player->playString("C4"));
}

TEST_F(PlayerLifeCycle, PlayAndPlayNoteBuildASingleNote)
{
    player->setNote(NotePlayer::Note::E);
    player->setOctave(3);
    player->setDuration(80);
    player->setInstrument(NotePlayer::Instrument::AcousticNylonGuitar);
    ASSERT_TRUE(player->play());
    EXPECT_EQ(body(service.lastQueued),
              (sound::StreamBuffer{{0, 0, 0x000018c0}, {0, 0, 0x007f2890}, {80, 0, 0x00002890}}));
}

TEST_F(PlayerLifeCycle, SetDeviceChecksTheOutputListAndStoresTheIdAnyway)
{
    service.devices = 2;
    EXPECT_TRUE(player->setDevice(-1));
    EXPECT_TRUE(player->setDevice(1));
    EXPECT_FALSE(player->setDevice(2));
    EXPECT_EQ(player->device(), 2);
    EXPECT_FALSE(player->setDevice(-2));
    ASSERT_TRUE(player->setDevice(1));
    ASSERT_TRUE(player->playString("C4"));
    EXPECT_TRUE(service.calls.contains("open 1"));
}

TEST_F(PlayerLifeCycle, DestroyingThePlayerEndsItsStream)
{
    ASSERT_TRUE(player->playString("C4"));
    service.playFirstEvent();
    settle();
    player.reset();
    EXPECT_FALSE(service.streamOpen);
    EXPECT_TRUE(service.calls.contains("stop"));
}

} // namespace
} // namespace fretlore
