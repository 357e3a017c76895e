// The tuner window fed by a fake input: the nearest string with the capo, the needle, the ticks, and
// what it says without an input.

#include "fake_input.h"
#include "fretboard/types.h"
#include "listening/qt/tuner_window.h"
#include "command_run.h"
#include "listening/held_notes.h"
#include "listening/qt/midi_input.h"
#include "listening/strings.h"
#include "listening/tone.h"
#include "tones.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace fretlore;
using namespace fretlore::listening;
using namespace fretlore::listening::tones;

namespace {

struct Tuner {
    explicit Tuner(Neck start, bool available = true) : neck(std::move(start))
    {
        auto made = std::make_unique<FakeInput>(available);
        input = made.get();
        window = std::make_unique<TunerWindow>([this] { return neck; }, std::move(made), kDefaultA4);
        window->show();
    }
    void play(double hz, double seconds = 0.4, ToneKind kind = ToneKind::Plucked)
    {
        input->play(tone(kind, hz, seconds));
    }
    Neck neck;
    FakeInput* input = nullptr;
    std::unique_ptr<TunerWindow> window;
};

Neck withCapo(int type, int capo)
{
    Tuning tuning = defaultTuning(type);
    tuning.setCapo(capo);
    return Neck(type, tuning);
}

} // namespace

TEST(TunerWindow, NamesTheNearestStringAndTicksItWhenInTune)
{
    Tuner t(Neck(0, defaultTuning(0)));
    EXPECT_TRUE(t.window->statusLabel()->text().startsWith(QLatin1String("Listening")));
    t.play(frequencyOf(45 + 0.02));
    EXPECT_TRUE(t.window->stringLabel()->text().startsWith(QLatin1String("string 5 (A2)")))
        << t.window->stringLabel()->text().toStdString();
    EXPECT_EQ(t.window->noteLabel()->text(), "A2");
    EXPECT_TRUE(t.window->stringLabel()->text().endsWith(QStringLiteral("%1 Hz").arg(frequencyOf(45.02), 0, 'f', 2)));
    ASSERT_TRUE(t.window->needle()->cents());
    EXPECT_NEAR(*t.window->needle()->cents(), 2.0, 0.5);
    EXPECT_TRUE(t.window->inTune(5));
    EXPECT_TRUE(t.window->stringRow(5)->text().contains(QStringLiteral("✓")));
    // The low E 20 cents flat: named, not ticked; then tuned up, ticked.
    t.play(frequencyOf(40 - 0.20));
    EXPECT_TRUE(t.window->stringLabel()->text().startsWith(QLatin1String("string 6 (E2)")));
    EXPECT_NEAR(*t.window->needle()->cents(), -20.0, 0.5);
    EXPECT_FALSE(t.window->inTune(6));
    t.play(frequencyOf(40 - 0.01));
    EXPECT_TRUE(t.window->inTune(6));
    // Heard out of tune again, the tick goes.
    t.play(frequencyOf(45 + 0.10));
    EXPECT_FALSE(t.window->inTune(5));
    if (const char* shots = qEnvironmentVariable("FRETLORE_SHOT_DIR").isEmpty() ? nullptr : "yes") {
        (void)shots;
        t.play(frequencyOf(50 + 0.015), 0.3, ToneKind::Harmonic);
        t.window->grab().save(QDir(qEnvironmentVariable("FRETLORE_SHOT_DIR")).filePath("tuner.png"));
    }
}

// The capo moves every string's target; a bass is heard an octave below the neck's written notes.
TEST(TunerWindow, TheCapoAndTheBass)
{
    Tuner capo(withCapo(0, 2));
    capo.play(frequencyOf(42)); // F#2: the low E with the capo at 2
    EXPECT_TRUE(capo.window->stringLabel()->text().startsWith(QLatin1String("string 6 (#F2)")));
    EXPECT_TRUE(capo.window->inTune(6));

    Tuner bass(Neck(7, defaultTuning(7)));
    bass.play(frequencyOf(23), 0.6); // the five-string bass's low B, 30.87 Hz
    EXPECT_TRUE(bass.window->stringLabel()->text().startsWith(QLatin1String("string 7 (B0)")))
        << bass.window->stringLabel()->text().toStdString();
    EXPECT_TRUE(bass.window->inTune(7));
    EXPECT_FALSE(bass.window->stringRow(1)->isVisible());
    // The main window changes the neck: the rows follow and the ticks start again.
    bass.neck = Neck(0, defaultTuning(0));
    bass.window->followMainWindow();
    EXPECT_TRUE(bass.window->stringRow(1)->isVisible());
    EXPECT_FALSE(bass.window->stringRow(7)->isVisible());
    EXPECT_FALSE(bass.window->inTune(6));
}

TEST(TunerWindow, WithoutAnInputItSaysSoAndShowsNothing)
{
    Tuner t(Neck(0, defaultTuning(0)), false);
    EXPECT_TRUE(t.window->statusLabel()->text().startsWith(QLatin1String("No audio input is available: there is no "
                                                                         "audio input device")))
        << t.window->statusLabel()->text().toStdString();
    EXPECT_FALSE(t.window->listening());
    EXPECT_FALSE(t.window->needle()->cents());
    if (!qEnvironmentVariable("FRETLORE_SHOT_DIR").isEmpty())
        t.window->grab().save(QDir(qEnvironmentVariable("FRETLORE_SHOT_DIR")).filePath("tuner-no-input.png"));
}

// Nearest string and MIDI places, on the neck's one rule.
TEST(HeardOnTheNeck, NearestStringAndMidiPlaces)
{
    const Neck guitar(0, defaultTuning(0));
    EXPECT_EQ(nearestString(guitar, 83.0, 440.0).slot, 6);
    EXPECT_EQ(nearestString(guitar, 160.0, 440.0).slot, 4); // nearer D3 (146.8) than G3 (196)
    EXPECT_THROW(nearestString(guitar, -1.0, 440.0), std::out_of_range);
    struct Case {
        int channel, number;
        std::optional<Place> place;
    };
    for (const Case& c : std::vector<Case>{
             {1, 64, Place{1, 0}},  // E4 on channel 1: the high E open
             {3, 64, Place{3, 9}},  // a MIDI guitar's third string
             {6, 59, Place{6, 19}}, // high up the low E
             {7, 64, Place{1, 0}},  // no seventh string: the lowest place
             {10, 62, Place{2, 3}}, // a keyboard's D4
             {1, 39, std::nullopt}, // below the low E
         }) {
        EXPECT_EQ(placeOfMidiNote(guitar, c.channel, c.number), c.place) << c.channel << " " << c.number;
    }
    // With a capo at 5 nothing is played behind it.
    EXPECT_EQ(placeOfMidiNote(withCapo(0, 5), 1, 64), (Place{2, 5}));
    EXPECT_EQ(placeOfMidiNote(withCapo(0, 5), 1, 40), std::nullopt);
}

// Held MIDI notes on the neck: a MIDI guitar's channels keep their strings, a keyboard's chord takes
// the lowest free places, and a note off (or an on of velocity 0) lets go.
TEST(HeardOnTheNeck, HeldMidiNotesTakeOneStringEach)
{
    const Neck guitar(0, defaultTuning(0));
    HeldNotes held;
    for (const MidiNote& n : std::vector<MidiNote>{{6, 43, true}, {5, 47, true}, {4, 50, true}})
        EXPECT_TRUE(held.apply(n));
    EXPECT_EQ(held.frets(guitar), (std::array<int, 7>{-1, -1, -1, 0, 2, 3, -1})); // G on strings 6, 5, 4
    EXPECT_FALSE(held.apply({17, 40, true}));
    EXPECT_FALSE(held.apply({1, 128, true}));
    held.clear();
    // Two keyboard notes whose lowest place is the same string: the second moves to a free one.
    held.apply({1, 64, true});
    held.apply({1, 59, true});
    held.apply({1, 69, true});
    EXPECT_EQ(held.frets(guitar), (std::array<int, 7>{0, 0, 14, -1, -1, -1, -1}));
    held.apply({1, 64, false});
    ASSERT_EQ(held.held().size(), 2u);
    EXPECT_EQ(held.frets(guitar), (std::array<int, 7>{5, 0, -1, -1, -1, -1, -1}));
}

TEST(ListeningCommands, WithoutADeviceOneLineAndExitOne)
{
    using namespace fretlore::test_support;
    // Only where the device is missing: with one, the command would listen until interrupted.
    QString why;
    std::vector<const char*> missing;
    if (inputDeviceNames(&why).isEmpty())
        missing.push_back("tuner");
    if (readableMidiPorts(&why).isEmpty() && !why.isEmpty())
        missing.push_back("listen");
    for (const char* command : missing) {
        const CommandRun run = runCommand(named(command), {});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    const CommandRun bad = runCommand(named("tuner"), {QStringLiteral("--a4"), QStringLiteral("500")});
    EXPECT_EQ(bad.status, 2);
}
