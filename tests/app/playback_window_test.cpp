// The window's sound: the root bar's buttons and keys, the double clicks that press the synth pad,
// and the Options page's sound settings, played through a stream service that records its streams.

#include "sound/fake_stream_service.h"

#include "app/assemble.h"
#include "app/main_window.h"
#include "app/pages/sound_settings_group.h"
#include "app/picture_button.h"
#include "app/playback.h"
#include "app/preferences.h"
#include "app/settings_keeper.h"
#include "fretboard/qt/fretboard_controller.h"
#include "sound/midi_stream.h"
#include "sound/note_string.h"
#include "sound/qt/note_player.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fretlore {
namespace {

// The player settings of a play, the instrument and volume as the window starts.
sound::PlayerSettings played(std::uint32_t duration, bool sustain = false, int instrument = 24)
{
    sound::PlayerSettings s;
    s.duration = duration;
    s.sustain = sustain;
    s.instrument = instrument;
    return s;
}

class PlaybackWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = qgetenv("FRETLORE_CONFIG_DIR");
        qputenv("FRETLORE_CONFIG_DIR", dir.path().toUtf8());
        window = std::make_unique<MainWindow>();
        parts = assemble(*window, preferences);
        fretboard.reset(parts.fretboard);
        parts.playback->setServiceSource([this] { return &service; });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        fretboard.reset();
        window.reset();
        qputenv("FRETLORE_CONFIG_DIR", saved);
    }

    void showChord(std::string_view voicing)
    {
        fretboard->recordDisplay(DisplayMode::Chord, Voicing::parse(voicing));
    }
    void showScale(std::string_view notes)
    {
        fretboard->recordDisplay(DisplayMode::Scales, parseNoteList(notes));
    }
    // Lets the queued notifications arrive and the stream play its first event.
    void settle()
    {
        QTest::qWait(20);
        service.playFirstEvent();
        QTest::qWait(20);
    }
    // Ends the current stream, so that the next request is taken.
    void finish()
    {
        settle();
        parts.playback->stop();
        QTest::qWait(20);
        service.finishBuffer();
        QTest::qWait(20);
    }
    SoundSettingsGroup& group() { return *parts.soundSettings; }
    // The last stream is the one the window used to build from this note string.
    void expectQueued(std::string_view oldString, const sound::PlayerSettings& settings)
    {
        EXPECT_EQ(service.lastQueued, sound::buildStream(sound::parseNoteString(oldString, settings), settings))
            << oldString;
    }

    QTemporaryDir dir;
    QByteArray saved;
    sound::testing::FakeStreamService service;
    Preferences preferences;
    std::unique_ptr<MainWindow> window;
    Parts parts;
    // The controller goes before the widgets it draws on.
    std::unique_ptr<FretboardController> fretboard;
};

TEST_F(PlaybackWindow, NoPlayerIsMadeUntilTheFirstPress)
{
    EXPECT_FALSE(parts.playback->hasPlayer());
    EXPECT_TRUE(service.calls.isEmpty());
}

TEST_F(PlaybackWindow, ButtonsAndKeysReachThePlayer)
{
    showChord("0 2 2 1 0 0");
    QTest::mouseClick(window->playButton(), Qt::LeftButton);
    ASSERT_EQ(service.queueCount, 1);
    // The strum: 100 ticks a note, the pedal held; the player's own settings are not touched.
    expectQueued("E3,7,B3,E4,G#4,B4,E5,", played(100, true));
    EXPECT_EQ(parts.playback->player().settings(), sound::PlayerSettings{});

    settle();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(service.calls.count(QStringLiteral("stop")), 1);
    finish();

    // The pad's notes but the last keep the strum's length; it repeats until it is stopped.
    QTest::keyClick(window.get(), Qt::Key_L);
    ASSERT_EQ(service.queueCount, 2);
    expectQueued("i89,E3,B3,E4,G#4,B4,E5;20000", played(100, true));
    settle();
    service.finishBuffer();
    QTest::qWait(20);
    EXPECT_EQ(service.queueCount, 3);
    finish();

    showScale("C,D,E,F,G,A,B");
    QTest::keyClick(window.get(), Qt::Key_Return);
    expectQueued("C4,20,D4,E4,F4,G4,A4,B4,C5,D5,E5,F5,G5,A5,B5,C6,D6,E6,F6,G6,A6,B6,C7,B6,A6,G6,F6,E6,D6,C6,B5,A5,G5,"
                 "F5,E5,D5,C5,B4,A4,G4,F4,E4,D4,C4;150",
                 played(20));
    // A run is played once.
    settle();
    service.finishBuffer();
    QTest::qWait(20);
    EXPECT_EQ(service.queueCount, 4);
}

TEST_F(PlaybackWindow, ClosingTheWindowEndsALongRunAtOnce)
{
    // Three octaves up and down: almost nine seconds of notes, of which only the first has played.
    showScale("C,D,E,F,G,A,B");
    QTest::mouseClick(window->playButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(service.bufferPending);
    const qsizetype before = service.calls.size();
    window->close();
    fretboard.reset();
    window.reset();
    // The run was stopped, every key let go and the stream closed; it was not left to play out
    // (how long the closing takes is measured by the window benchmark).
    const QStringList after = service.calls.mid(before);
    EXPECT_EQ(after.value(0), QStringLiteral("stop")) << after.join(' ').toStdString();
    EXPECT_EQ(after.count(QStringLiteral("close")), 1) << after.join(' ').toStdString();
    EXPECT_LT(after.indexOf(QStringLiteral("reset")), after.indexOf(QStringLiteral("close")))
        << after.join(' ').toStdString();
    EXPECT_GE(after.indexOf(QStringLiteral("reset")), 0) << after.join(' ').toStdString();
    EXPECT_FALSE(service.streamOpen);
    EXPECT_FALSE(service.bufferPending);
}

TEST_F(PlaybackWindow, NothingPlaysForAnEmptyItemOrAMutedChord)
{
    showChord("x x x x x x");
    QTest::mouseClick(window->playButton(), Qt::LeftButton);
    QTest::mouseClick(window->synthPadButton(), Qt::LeftButton);
    showScale("");
    QTest::mouseClick(window->playButton(), Qt::LeftButton);
    EXPECT_EQ(service.queueCount, 0);
}

TEST_F(PlaybackWindow, PicksPlayLowerStringFirstAndLeaveTheDisplayAsItWas)
{
    const DisplayState& display = window->state().display;
    fretboard->recordDisplay(DisplayMode::SelectedNotes, parseNoteList("C,E"));
    PickFlags picks{};
    picks[1][1] = true; // C on the B string
    picks[4][7] = true; // E on the A string
    fretboard->setPicks(picks);
    ASSERT_EQ(window->state().finder.pickedNotes, (TextList{"C", "E"}));
    fretboard->setRoot("E");
    QTest::mouseClick(window->playButton(), Qt::LeftButton);
    expectQueued("E4,20,C5;50", played(20));
    EXPECT_EQ(displayItemText(display), "C,E");
    finish();

    // Filled in: the picked notes from the root E, the display still as it was.
    fretboard->options().setAutoFillNotes(true);
    group().octaveList()->setCurrentIndex(0);
    group().patternList()->setCurrentIndex(0);
    QTest::mouseClick(window->playButton(), Qt::LeftButton);
    expectQueued("E3,20,C4;150", played(20));
    EXPECT_EQ(displayItemText(display), "C,E");
}

// The 112 instruments open as a list of at most 20 rows that scrolls, not as tall as the screen.
TEST_F(PlaybackWindow, TheInstrumentListOpensAtMostTwentyRowsHigh)
{
    QTest::mouseClick(window->pageButton(Page::Options), Qt::LeftButton);
    QComboBox* list = group().instrumentList();
    ASSERT_EQ(list->count(), 112);
    list->showPopup();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(view->isVisible());
    const int row = view->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    EXPECT_LE(view->viewport()->height(), SoundSettingsGroup::kMaxVisibleRows * row);
    EXPECT_GE(view->viewport()->height(), (SoundSettingsGroup::kMaxVisibleRows - 1) * row);
    list->hidePopup();
}

TEST_F(PlaybackWindow, SliderCaptionsFollowTheSliders)
{
    EXPECT_EQ(group().volumeCaption()->text(), QStringLiteral("Volume  100"));
    EXPECT_EQ(group().chordIntervalCaption()->text(), QStringLiteral("Chord notes interval   70ms"));
    EXPECT_EQ(group().noteIntervalCaption()->text(), QStringLiteral("Scale & arpeggio notes interval  200ms"));
    group().volumeSlider()->setValue(127);
    group().chordIntervalSlider()->setValue(150);
    group().noteIntervalSlider()->setValue(10);
    EXPECT_EQ(group().volumeCaption()->text(), QStringLiteral("Volume  127"));
    EXPECT_EQ(group().chordIntervalCaption()->text(), QStringLiteral("Chord notes interval   0ms"));
    EXPECT_EQ(group().noteIntervalCaption()->text(), QStringLiteral("Scale & arpeggio notes interval  1500ms"));
    EXPECT_EQ(parts.settings->sound().volume, 127);

    // Interval 0: every string of the chord starts together, at the full channel volume as at 100.
    showChord("x x x x 1 0");
    QTest::mouseClick(window->playButton(), Qt::LeftButton);
    expectQueued("C5,0,E5,", played(100, true));
}

TEST_F(PlaybackWindow, InstrumentChangeReplaysOnlyOnTheOptionsPage)
{
    showChord("0 2 2 1 0 0");
    group().instrumentList()->setCurrentIndex(0);
    EXPECT_EQ(service.queueCount, 0) << "on the chord page a change is only stored";
    EXPECT_EQ(parts.settings->sound().instrument, 0);

    window->selectPage(Page::Options);
    group().instrumentList()->setCurrentIndex(25);
    ASSERT_EQ(service.queueCount, 1);
    const int steel = static_cast<int>(sound::Instrument::AcousticSteelGuitar);
    expectQueued("E3,7,B3,E4,G#4,B4,E5,", played(100, true, steel));
    finish();

    // The pattern replays a scale, not a chord; the synth sound presses the pad.
    group().patternList()->setCurrentIndex(0);
    EXPECT_EQ(service.queueCount, 1);
    group().synthSoundList()->setCurrentIndex(13);
    ASSERT_EQ(service.queueCount, 2);
    expectQueued("i99,E3,B3,E4,G#4,B4,E5;20000", played(100, true, steel));
    EXPECT_EQ(parts.settings->sound().pad, 13);
}

TEST_F(PlaybackWindow, ASlidersPressStopsAndItsReleaseReplays)
{
    showChord("0 2 2 1 0 0");
    window->selectPage(Page::Options);
    QSlider* slider = group().chordIntervalSlider();
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(5, slider->height() / 2));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(5, slider->height() / 2));
    QTest::qWait(20);
    EXPECT_EQ(service.queueCount, 1);
    // The note interval slider does not replay a chord.
    finish();
    slider = group().noteIntervalSlider();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(5, slider->height() / 2));
    QTest::qWait(20);
    EXPECT_EQ(service.queueCount, 1);
}

TEST_F(PlaybackWindow, AnOutputThatCannotBeOpenedSaysSoOnce)
{
    service.devices = 1;
    service.probeOk = false;
    group().outputList()->addItem(QStringLiteral("Port 0"));
    group().outputList()->setCurrentIndex(1);
    EXPECT_TRUE(group().statusLine()->text().contains(QStringLiteral("\"Port 0\" cannot be opened")))
        << group().statusLine()->text().toStdString();
    // Nothing sounds, no error window, and the next press tries again.
    showChord("0 2 2 1 0 0");
    QTest::mouseClick(window->playButton(), Qt::LeftButton);
    EXPECT_EQ(service.queueCount, 0);
    service.probeOk = true;
    QTest::mouseClick(window->playButton(), Qt::LeftButton);
    EXPECT_EQ(service.queueCount, 1);
    EXPECT_EQ(service.calls.filter(QStringLiteral("open")).value(0), QStringLiteral("open 0"));
}

TEST_F(PlaybackWindow, TheSoundChoicesSurviveARestart)
{
    group().instrumentList()->setCurrentIndex(40);
    group().synthSoundList()->setCurrentIndex(3);
    group().volumeSlider()->setValue(90);
    group().chordIntervalSlider()->setValue(120);
    group().noteIntervalSlider()->setValue(100);
    group().patternList()->setCurrentIndex(3);
    group().octaveList()->setCurrentIndex(0);
    const SoundSettings chosen = parts.settings->sound();
    window->close();
    fretboard.reset();
    window = std::make_unique<MainWindow>();
    parts = assemble(*window, preferences);
    fretboard.reset(parts.fretboard);
    SoundSettings expected = chosen;
    expected.device = QStringLiteral("Built-in synthesizer"); // the first output, named when saved
    EXPECT_EQ(parts.settings->sound(), expected);
    EXPECT_EQ(group().instrumentList()->currentIndex(), 40);
    EXPECT_EQ(group().synthSoundList()->currentIndex(), 3);
    EXPECT_EQ(group().volumeSlider()->value(), 90);
    EXPECT_EQ(group().chordIntervalCaption()->text(), QStringLiteral("Chord notes interval   300ms"));
    EXPECT_EQ(group().noteIntervalSlider()->value(), 100);
    EXPECT_EQ(group().patternList()->currentIndex(), 3);
    EXPECT_EQ(group().octaveList()->currentIndex(), 0);
}

} // namespace
} // namespace fretlore
