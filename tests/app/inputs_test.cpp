// The inputs the program listens to: the Options page's dialog with its level meter, the kept
// choices, and the notes held on the MIDI input shown above the main window's neck.

#include "app/assemble.h"
#include "app/held_chord.h"
#include "app/live_midi.h"
#include "app/main_window.h"
#include "app/pages/inputs_dialog.h"
#include "app/pages/options_page.h"
#include "app/practice_choices.h"
#include "app/preferences.h"
#include "fretboard/qt/fretboard_controller.h"
#include "listening/fake_input.h"
#include "listening/level.h"
#include "listening/qt/level_meter.h"
#include "listening/tones.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace fretlore {
namespace {

using listening::MidiNote;
using listening::tones::FakeInput;
using listening::tones::ToneKind;

// levelDb is the root mean square in decibels below full scale. A sine of peak 0.5 has an RMS of
// 0.5/√2, about 0.354, which gives about −9.03 dB. Samples of 1e-9 would sit near −180 dB and,
// like silence and an empty buffer, come back as kSilentDb.
TEST(InputLevel, RootMeanSquareInDecibelsBelowFullScale)
{
    std::vector<float> half;
    listening::tones::appendTone(half, ToneKind::Sine, 440, 0.1);
    const std::vector<float> full(480, 1.0f);
    const std::vector<float> silence(480, 0.0f);
    const struct {
        const char* what;
        std::vector<float> samples;
        double db;
    } cases[] = {
        {"a sine at half of full scale", half, 20 * std::log10(0.5 / std::sqrt(2.0))},
        {"full scale", full, 0.0},
        {"silence", silence, listening::kSilentDb},
        {"nothing", {}, listening::kSilentDb},
        {"below the floor", std::vector<float>(100, 1e-9f), listening::kSilentDb},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(listening::levelDb(c.samples), c.db, 0.05) << c.what;
}

TEST(InputChoices, KeptInThePreferencesAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));
    // Three MIDI choices make the round trip: the default, PortOnly with no source, and From a
    // given port. Each is read back through a second Preferences opened on the same path.
    for (const MidiInputChoice& midi : {MidiInputChoice{}, MidiInputChoice{MidiInputChoice::Kind::PortOnly, {}},
                                        MidiInputChoice{MidiInputChoice::Kind::From, QStringLiteral("20:0")}}) {
        Preferences kept(path);
        EXPECT_TRUE(keepInputChoices(kept, QStringLiteral("USB Audio"), midi).isEmpty());
        const Preferences read(path);
        EXPECT_EQ(audioInputName(read), QStringLiteral("USB Audio"));
        EXPECT_EQ(midiInputChoice(read), midi) << midi.text().toStdString();
    }
}

class InputsDialogTest : public ::testing::Test {
protected:
    // Builds the dialog with three callables. The opener records each requested name in opened and
    // hands back a FakeInput, available or not, remembering it in fake. The two listers return
    // fixed audio device names and MIDI ports. available is captured by value because the opener
    // runs later, when the dialog shows.
    std::unique_ptr<InputsDialog> open(bool available, const QString& audio = {}, const MidiInputChoice& midi = {})
    {
        auto dialog = std::make_unique<InputsDialog>(
            audio, midi,
            [this, available](const QString& name) {
                opened.push_back(name);
                auto input = std::make_unique<FakeInput>(available);
                // fake is not owned: it points at the input the caller takes, so it is valid only
                // while that input lives.
                fake = input.get();
                return input;
            },
            [](QString*) { return QStringList{QStringLiteral("USB Audio"), QStringLiteral("Webcam")}; },
            [](QString*) { return QStringList{QStringLiteral("20:0 Keystation"), QStringLiteral("24:0 Guitar")}; });
        return dialog;
    }
    QStringList opened;
    FakeInput* fake = nullptr;
};

TEST_F(InputsDialogTest, TheMeterFollowsTheChosenInputWhileShown)
{
    auto dialog = open(true, QStringLiteral("Webcam"));
    EXPECT_EQ(dialog->audioBox()->currentText(), QStringLiteral("Webcam"));
    EXPECT_EQ(dialog->meteredInput(), nullptr) << "nothing is opened before the dialog shows";
    dialog->show();
    ASSERT_TRUE(fake && fake->running());
    EXPECT_EQ(opened, QStringList{QStringLiteral("Webcam")});
    std::vector<float> tone;
    listening::tones::appendTone(tone, ToneKind::Sine, 220, 0.05);
    // The tone comes from the same appendTone call as the level test above, so the meter should
    // read about −9 dB, as a sine of peak 0.5 does.
    fake->play(tone);
    ASSERT_TRUE(dialog->meter()->level());
    EXPECT_NEAR(*dialog->meter()->level(), -9.0, 0.5);
    EXPECT_TRUE(dialog->audioStatus()->text().isEmpty());
    if (!qEnvironmentVariable("FRETLORE_SHOT_DIR").isEmpty())
        dialog->grab().save(QDir(qEnvironmentVariable("FRETLORE_SHOT_DIR")).filePath("inputs-dialog.png"));

    // Another device: the meter listens to it, and the choice is handed on.
    QSignalSpy chosen(dialog.get(), &InputsDialog::chosen);
    // Index 0 of the audio box is an empty entry: chosen carries an empty name, and the opener is
    // called again with that name.
    dialog->audioBox()->setCurrentIndex(0);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QString());
    EXPECT_EQ(opened.last(), QString());
    dialog->hide();
    EXPECT_EQ(dialog->meteredInput(), nullptr) << "a hidden dialog does not listen";
}

TEST_F(InputsDialogTest, WithoutADeviceItSaysWhyAndTheMidiChoiceStillWorks)
{
    auto dialog = open(false, {}, {MidiInputChoice::Kind::From, QStringLiteral("24:0")});
    dialog->show();
    // The fake was opened as unavailable, so the status line explains why and the meter has no
    // level.
    EXPECT_EQ(dialog->audioStatus()->text(), QStringLiteral("No audio input: there is no audio input device."));
    EXPECT_FALSE(dialog->meter()->level());
    // A From choice is shown with the port's listed name after it. In the MIDI box, index 1 is
    // PortOnly and index 0 is the default choice.
    EXPECT_EQ(dialog->midiBox()->currentText(), QStringLiteral("From 24:0 Guitar"));
    QSignalSpy chosen(dialog.get(), &InputsDialog::chosen);
    dialog->midiBox()->setCurrentIndex(1);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(1).value<MidiInputChoice>().kind, MidiInputChoice::Kind::PortOnly);
    EXPECT_EQ(dialog->midiInput().kind, MidiInputChoice::Kind::PortOnly);
    dialog->midiBox()->setCurrentIndex(0);
    EXPECT_EQ(dialog->midiInput(), MidiInputChoice{});
    // A port kept earlier that is not there now is still offered, marked.
    auto gone = open(true, QStringLiteral("Gone"), {MidiInputChoice::Kind::From, QStringLiteral("99:0")});
    EXPECT_EQ(gone->midiBox()->currentText(), QStringLiteral("From 99:0 (not present)"));
    EXPECT_EQ(gone->audioBox()->currentText(), QStringLiteral("Gone (not present)"));
    EXPECT_EQ(gone->midiInput().from, QStringLiteral("99:0"));
}

// Notes held on the MIDI input: named above the neck on every page, drawn and named by Find Chord.
TEST(HeldNotes, NamedAboveTheNeckAndDrawnOnFindChord)
{
    QTemporaryDir dir;
    Preferences preferences(dir.filePath(QStringLiteral("preferences.ini")));
    preferences.set(QStringLiteral("listening.midi-input"), QStringLiteral("any"));
    MainWindow window;
    const Parts parts = assemble(window, preferences);
    // parts.fretboard is handed to a unique_ptr so that it is deleted when the test ends.
    const std::unique_ptr<FretboardController> fretboard(parts.fretboard);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(parts.liveMidi, nullptr);
    // Without a sequencer the line says why; with one the port is open. Either way it follows.
    QTRY_VERIFY(parts.liveMidi->following());

    window.selectPage(Page::FindChord);
    // The open E chord's lower four notes, E2 B2 E3 G#3, on channel 1 (not per string).
    for (const int number : {40, 47, 52, 56})
        parts.liveMidi->take(MidiNote{1, number, true});
    const QLabel* line = window.heldNotesLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    // The line holds the note names, then three spaces, then the chord name. The section call
    // below splits on those three spaces.
    EXPECT_EQ(line->text(), QStringLiteral("E2 B2 E3 #G3   Emaj"));
    const Neck neck(window.state().fretboard.type, window.state().model.tuning());
    // Find Chord's frets are the held notes placed on a neck built from the window's current
    // fretboard type and tuning.
    EXPECT_EQ(window.state().finder.finderFrets, parts.liveMidi->held().frets(neck));
    EXPECT_EQ(heldChord(parts.liveMidi->held(), neck), line->text().section(QStringLiteral("   "), 1));
    if (!qEnvironmentVariable("FRETLORE_SHOT_DIR").isEmpty())
        window.grab().save(QDir(qEnvironmentVariable("FRETLORE_SHOT_DIR")).filePath("held-notes.png"));

    for (const int number : {40, 47, 52, 56})
        parts.liveMidi->take(MidiNote{1, number, false});
    // Releasing all four notes hides the line.
    EXPECT_FALSE(line->isVisible());

    // Chosen off on the Options page's dialog: nothing more is shown.
    window.selectPage(Page::Options);
    auto* options = window.findChild<OptionsPage*>(QStringLiteral("OptionsPage"));
    ASSERT_NE(options, nullptr);
    options->inputsButton()->click();
    auto* dialog = window.findChild<InputsDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Choosing the default entry stops following and is already written to the preferences file,
    // so a note taken afterwards shows nothing.
    dialog->midiBox()->setCurrentIndex(0);
    EXPECT_FALSE(parts.liveMidi->following());
    EXPECT_EQ(midiInputChoice(Preferences(dir.filePath(QStringLiteral("preferences.ini")))), MidiInputChoice{});
    parts.liveMidi->take(MidiNote{1, 40, true});
    EXPECT_FALSE(line->isVisible());
    dialog->close();
}

} // namespace
} // namespace fretlore
