// The settings file: its fifteen lines, damaged files, the window applying it at start-up and
// writing it when it closes.

#include "app/assemble.h"
#include "app/error_handling.h"
#include "app/main_window.h"
#include "app/pages/options_page.h"
#include "app/pages/sound_settings_group.h"
#include "app/picture_button.h"
#include "app/picture_export.h"
#include "practice/qt/practice_window.h"
#include "app/preferences.h"
#include "app/settings.h"
#include "app/settings_keeper.h"
#include "app/window_size.h"
#include "finders/qt/scales_page.h"
#include "fretboard/qt/fretboard_controller.h"
#include "widgets/string_grid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QLineEdit>
#include <QDialog>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fretlore {
namespace {

// The exact bytes of a default Settings whose device is "Built-in synthesizer": fifteen lines,
// each ending in CR LF, in field order from showSplash down to the last sound number.
const QByteArray kFreshFile =
    "True\r\n0\r\n0\r\nFalse\r\nTrue\r\nFalse\r\nTrue\r\nBuilt-in synthesizer\r\n24\r\n100\r\n"
    "143\r\n140\r\n2\r\n2\r\n0\r\n";

// A fatal assertion here ends only this helper, not the calling test, which then goes on with
// whatever was written.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file and an empty one compare
    // alike.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same two steps as a start: read the file's lines, then turn them into values.
Settings fromFile(const QString& path) { return parseSettings(readSettingsLines(path)); }

// Every value changed from its default.
Settings everythingChanged()
{
    Settings s;
    s.showSplash = false;
    s.fretboardType = 7;
    s.dotStyle = 2;
    s.leftHanded = true;
    s.keyboardShown = false;
    s.keyNames = true;
    s.fretNumbers = false;
    // Every sound field is changed too. "Port 2" is not among the outputs the window lists, which
    // is why a restart falls back to the first output.
    s.sound = {QStringLiteral("Port 2"), 2, 40, 90, 75, 33, 3, 0, 13};
    return s;
}

TEST(SettingsFile, FifteenCrLfLinesThatReadBackTheSame)
{
    Settings fresh;
    fresh.sound.device = QStringLiteral("Built-in synthesizer");
    // Formatting needs no file: a default with that device gives kFreshFile byte for byte.
    EXPECT_EQ(formatSettings(fresh), kFreshFile);

    QTemporaryDir dir;
    const QString path = dir.filePath("fretlore.ini");
    const Settings changed = everythingChanged();
    writeSettings(path, changed);
    const QByteArray bytes = readFile(path);
    // Fifteen CR LF pairs and fifteen line feeds in all means no line ends in a bare line feed.
    EXPECT_EQ(bytes.count("\r\n"), 15);
    EXPECT_EQ(bytes.count('\n'), 15);
    // The last line holds the last sound number of everythingChanged, which is 13.
    EXPECT_TRUE(bytes.endsWith("13\r\n"));
    Settings back = fromFile(path);
    back.sound.deviceItem = changed.sound.deviceItem; // the file keeps the name only
    EXPECT_EQ(back, changed);
}

TEST(SettingsFile, DamagedFilesKeepWhatReadsAndDefaultTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fretlore.ini");
    QByteArray junk;
    // A fixed byte pattern. Because 37 is odd, every run of 256 bytes passes through each byte
    // value once, NUL, CR and LF among them.
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 37 + 11) % 256);
    QByteArray huge(10 * 1024 * 1024, 'x');
    // Two readable lines ahead of one 10 MB line that has no line break.
    huge.prepend("False\r\n8\r\n");

    const Settings defaults;
    // Builds the defaults with one change applied.
    auto with = [](auto change) {
        Settings s;
        change(s);
        return s;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        Settings expected;
        // Whether splashWanted should report that the splash shows for these bytes.
        bool splash;
    };
    const Case cases[] = {
        {"empty", "", defaults, false},
        {"one line", "False\r\n", with([](Settings& s) { s.showSplash = false; }), false},
        {"binary junk", junk, defaults, false},
        {"10 MB", huge, with([](Settings& s) {
             // The two lines before the long one are kept, and every field after them keeps its
             // default.
             s.showSplash = false;
             s.fretboardType = 8;
         }),
         false},
        {"abc in a number line", "True\r\nabc\r\n1\r\nTRUE\r\n", with([](Settings& s) {
             // "abc" leaves the fretboard type at its default while the next line's 1 is still
             // read, and "TRUE" in capitals reads as true.
             s.dotStyle = 1;
             s.leftHanded = true;
         }),
         true},
        {"a huge number", "True\r\n99999999999999999999\r\n2\r\nFalse\r\nTrue\r\nFalse\r\nTrue\r\n\r\n24\r\n1e9\r\n",
         with([](Settings& s) { s.dotStyle = 2; }), true},
        {"CR-only line ends", "False\r6\r1\r1\r0\r1\r0\rX\r0\r200\r-5\r0\r3\r0\r13\r", with([](Settings& s) {
             // A lone CR ends a line too. Sound numbers beyond their range go to its nearest end:
             // 200 to 127, -5 to 0, and 0 to 10. The other sound lines, 0, 3, 0 and 13, are taken
             // as they are.
             s = {false, 6, 1, true, false, true, false, {QStringLiteral("X"), 0, 0, 127, 0, 10, 3, 0, 13}};
         }),
         false},
        {"lower-case true", "true\n", defaults, false},
        {"indices outside their lists",
         "True\r\n9\r\n3\r\n2\r\n-1\r\nyes\r\n0\r\n\r\n112\r\n\r\n\r\n\r\n4\r\n3\r\n14\r\n", with([](Settings& s) {
             // Unlike the CR case above, the lines here keep their defaults: 9 as fretboard type,
             // 3 as dot style, 112, "yes", and the 4, 3 and 14 at the end. Meanwhile, 2 for
             // left-handed reads as true and 0 turns fret numbers off.
             s.leftHanded = true;
             s.keyboardShown = true;
             s.fretNumbers = false;
         }),
         true},
    };
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        Settings read = fromFile(path);
        // A device name is any text; the output list decides what it selects.
        if (c.bytes == junk)
            read.sound.device.clear();
        EXPECT_EQ(read, c.expected) << c.what;
        // The splash check reads the file on its own. Here only files whose first line is "True"
        // ask for the splash; empty, "False", junk and lower-case "true" files do not.
        EXPECT_EQ(splashWanted(path), c.splash) << c.what;
    }
    QFile::remove(path);
    // With no file at all, the splash shows and every value is a default.
    EXPECT_TRUE(splashWanted(path)) << "no file: the splash shows";
    EXPECT_EQ(fromFile(path), defaults);
}

TEST(SettingsFile, AStoredDeviceSelectsTheLastOutputOfItsNameOrTheFirst)
{
    const QStringList outputs = {"Built-in synthesizer", "Port A", "Port B", "Port A"};
    // "Port A" is listed at items 1 and 3, and the later one wins.
    EXPECT_EQ(outputItemOf(outputs, "Port A"), 3);
    EXPECT_EQ(outputItemOf(outputs, "Port B"), 2);
    // A name that is not listed, an empty name, or an empty list all select item 0.
    EXPECT_EQ(outputItemOf(outputs, "Gone"), 0);
    EXPECT_EQ(outputItemOf(outputs, ""), 0);
    EXPECT_EQ(outputItemOf({}, "Port A"), 0);
}

// The window, started and closed as the program does, with its own configuration directory.
class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a configuration folder of its own through FRETLORE_CONFIG_DIR. The
        // "config" folder itself is not made here, so each test decides whether it exists.
        ASSERT_TRUE(dir.isValid());
        // The previous value is put back in TearDown.
        saved = qgetenv("FRETLORE_CONFIG_DIR");
        qputenv("FRETLORE_CONFIG_DIR", dir.filePath("config").toUtf8());
        // Where the window reads and writes its fifteen lines.
        path = dir.filePath("config/fretlore.ini");
    }
    void TearDown() override { qputenv("FRETLORE_CONFIG_DIR", saved); }

    // A start of the program: its own preferences, read from the configuration folder.
    struct Window {
        // Declared first, so it is built before the window and before assemble uses it, and it is
        // destroyed after them.
        Preferences preferences = Preferences::ofConfigFolder();
        MainWindow window;
        Parts parts;
        OptionsPage* options = nullptr;
        Window()
        {
            // assemble builds the window's parts around these preferences, as a program start
            // does.
            parts = assemble(window, preferences);
            // Found by its object name.
            options = window.findChild<OptionsPage*>("OptionsPage");
        }
        const DrawingState& state() const { return window.state(); }
    };

    QTemporaryDir dir;
    QByteArray saved;
    QString path;
};

TEST_F(SettingsWindow, EveryOptionSurvivesARestart)
{
    const Settings changed = everythingChanged();
    {
        Window w;
        // Nothing is written at start; only closing writes the file.
        EXPECT_FALSE(QFile::exists(path));
        w.window.show();
        w.window.selectPage(Page::Options);
        // Each click moves a value away from its default, and a check box click flips its box.
        w.options->fretboardTypeButtons()->button(7)->click();
        w.options->dotButtons()->button(2)->click();
        for (QCheckBox* box : {w.options->leftHandedBox(), w.options->keyboardBox(), w.options->keyNamesBox(),
                               w.options->fretNumbersBox(), w.options->splashBox()})
            box->click();
        // The sound settings are set on the keeper directly, not through any control.
        w.parts.settings->sound() = changed.sound;
        // Closing the window writes the file.
        EXPECT_TRUE(w.window.close());
    }
    const QByteArray bytes = readFile(path);
    EXPECT_EQ(bytes.count("\r\n"), 15);
    EXPECT_EQ(bytes.count('\n'), 15);

    Window again;
    const DrawingState& state = again.state();
    EXPECT_EQ(state.fretboard.type, 7);
    EXPECT_EQ(again.options->fretboardTypeButtons()->checkedId(), 7);
    EXPECT_EQ(state.model.tuning().text(), "x,x,G,D,A,E,B");
    EXPECT_EQ(state.display.dotStyle, DotStyle::Degrees);
    EXPECT_EQ(again.options->dotButtons()->checkedId(), 2);
    EXPECT_TRUE(state.fretboard.leftHanded);
    EXPECT_FALSE(state.fretboard.keyboardShown);
    EXPECT_FALSE(again.window.keyboardStripShown()) << "the strip follows its option";
    EXPECT_TRUE(state.fretboard.keyNames);
    EXPECT_FALSE(state.fretboard.fretNumbers);
    EXPECT_FALSE(again.options->splashBox()->isChecked());
    EXPECT_TRUE(again.options->leftHandedBox()->isChecked());
    EXPECT_FALSE(again.options->keyboardBox()->isChecked());
    // The sound settings come back except the device, which is no longer among the outputs.
    SoundSettings sound = again.parts.settings->sound();
    // "Port 2" is not among the outputs, so the first output is selected and its name replaces the
    // stored one.
    EXPECT_EQ(sound.deviceItem, 0);
    EXPECT_EQ(sound.device, "Built-in synthesizer");
    // Apart from the device, every sound value equals what was set before the restart.
    sound.device = changed.sound.device;
    sound.deviceItem = changed.sound.deviceItem;
    EXPECT_EQ(sound, changed.sound);
}

TEST_F(SettingsWindow, AnUnchangedRestartWritesTheSameLines)
{
    {
        Window w;
        w.window.close();
    }
    const QByteArray first = readFile(path);
    // A first start without a file writes the fresh lines when it closes.
    EXPECT_EQ(first, kFreshFile);
    {
        Window w;
        w.window.close();
    }
    // A second unchanged start and close writes the same bytes again.
    EXPECT_EQ(readFile(path), first);
}

TEST_F(SettingsWindow, TheBassFromTheFileStartsOnItsStandardTuning)
{
    QDir().mkpath(dir.filePath("config"));
    // A lower-case "true" and the bass type 6; every later line is missing.
    writeFile(path, "true\r\n6\r\n");
    // The splash check takes "true" as no, while the check box below takes it as ticked.
    EXPECT_FALSE(splashWanted(path));
    Window w;
    EXPECT_TRUE(w.options->splashBox()->isChecked()) << "the check box reads \"true\" as ticked";
    EXPECT_EQ(w.state().fretboard.type, 6);
    EXPECT_EQ(w.state().model.tuning().text(), "x,x,G,D,A,E,x");
    // The bass list has four rows, and its first row, "Bass 4 Standard", is the one selected.
    EXPECT_EQ(w.options->tuningList()->rowCount(), 4);
    EXPECT_EQ(w.options->tuningList()->currentCell(), QPoint(0, 0));
    EXPECT_EQ(w.options->tuningList()->cell(0, 0), "Bass 4 Standard");
}

// The capo, the tuning of each fretboard and one's own tunings come back; the fifteen lines stay as
// they are.
// A tuning of one's own with the notes of a catalogue row: renamed, it shows its new name in the list;
// after a restart it is the one selected, not the catalogue's row; deleted only when confirmed.
TEST_F(SettingsWindow, ATuningOfOnesOwnIsRenamedRememberedAndDeletedOnConfirmation)
{
    // tunings.ini holds one tuning of one's own per line: its name, a tab, and its notes listed
    // lowest string first.
    QDir().mkpath(dir.filePath("config"));
    writeFile(dir.filePath("config/tunings.ini"), "My drop\tD,A,D,G,B,E\n"); // the notes of Drop D
    {
        Window w;
        w.window.show();
        w.window.selectPage(Page::Options);
        // One's own tunings are listed after the catalogue's, so the last list position is this
        // one.
        const int mine = static_cast<int>(w.options->listedTuningRows().size()) - 1;
        // That last list position maps to tuning row 57, the number that fretboard.tuningRow
        // holds.
        ASSERT_EQ(w.options->listedTuningRows().back(), 57);
        w.options->tuningList()->selectCell(0, mine);
        // The click below opens a modal dialog and waits inside it; this queued call runs during
        // that wait, names the tuning and accepts. It must be queued before the click, because the
        // click returns only after the dialog closes.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT here returns from this lambda only.
            ASSERT_TRUE(dialog);
            dialog->findChild<QLineEdit*>("tuningNameEdit")->setText(QStringLiteral("Dropped"));
            dialog->accept();
        });
        w.options->editTuningButton()->click();
        EXPECT_EQ(w.options->tuningList()->cell(0, mine), "Dropped") << "the list row follows the rename";
        EXPECT_TRUE(w.window.close());
    }
    {
        Window again;
        EXPECT_EQ(again.state().fretboard.tuningRow, 57) << "not Drop D's row, which has the same notes";
        EXPECT_TRUE(again.options->deleteTuningButton()->isEnabled());
        QString asked;
        bool answer = false;
        // Replaces the window's yes-or-no question with this function, which records the question
        // and returns the current answer.
        again.options->setConfirmation([&](const QString& question) {
            asked = question;
            return answer;
        });
        again.options->deleteTuningButton()->click();
        EXPECT_TRUE(asked.contains("Dropped")) << asked.toStdString();
        EXPECT_EQ(ownTunings().count(), 1) << "not deleted without a yes";
        answer = true;
        again.options->deleteTuningButton()->click();
        EXPECT_EQ(ownTunings().count(), 0);
        // Deleting the last own tuning leaves an empty tunings.ini, not a missing one.
        EXPECT_EQ(readFile(dir.filePath("config/tunings.ini")), "");
    }
}

TEST_F(SettingsWindow, TheNeckSurvivesARestartBesideTheFifteenLines)
{
    QDir().mkpath(dir.filePath("config"));
    // Two tunings of one's own: a six-string one with its sharps written before the letter, and a
    // four-string one.
    writeFile(dir.filePath("config/tunings.ini"), "Open C#\t#C,#G,#C,#G,#C,F\nBass drop\tD,A,D,G\n");
    {
        Window w;
        w.window.show();
        const std::vector<int>& rows = w.options->listedTuningRows();
        ASSERT_EQ(rows.size(), 44u) << "the guitar run, then the six-string tuning of one's own";
        EXPECT_EQ(rows.back(), 57);
        // Column 1 marks one's own tunings.
        EXPECT_EQ(w.options->tuningList()->cell(1, 43), "mine");
        // Editing stays disabled until one's own tuning is selected.
        EXPECT_FALSE(w.options->editTuningButton()->isEnabled());
        w.options->tuningList()->selectCell(0, 43);
        // The file lists the notes lowest string first, while the tuning text reads from string 1
        // with x in the seventh slot. So "#C,#G,#C,#G,#C,F" comes back reversed.
        EXPECT_EQ(w.state().model.tuning().text(), "F,#C,#G,#C,#G,#C,x");
        EXPECT_TRUE(w.options->editTuningButton()->isEnabled());
        EXPECT_TRUE(w.options->deleteTuningButton()->isEnabled());
        w.options->capoBox()->setValue(4);
        EXPECT_EQ(w.state().model.tuning().capo(), 4);
        QTest::keyClick(&w.window, Qt::Key_BracketRight);
        EXPECT_EQ(w.options->capoBox()->value(), 5) << "] moves the capo up a fret";
        // Button 6 is the bass neck, where the four-string tuning of one's own ends the list at
        // row 58.
        w.options->fretboardTypeButtons()->button(6)->click();
        EXPECT_EQ(w.options->listedTuningRows().back(), 58);
        EXPECT_EQ(w.state().model.tuning().capo(), 5) << "the capo stays on another neck";
        w.options->tuningList()->selectCell(0, 4);
        // Row 4 of the bass list is D,A,D,G.
        EXPECT_EQ(w.state().model.tuning().text(), "x,x,G,D,A,D,x");
        // The size note stays hidden until a new window size is chosen.
        EXPECT_FALSE(w.options->findChild<QLabel*>("sizeNote")->isVisibleTo(w.options));
        w.options->setChosenWindowSize(150);
        EXPECT_TRUE(w.options->findChild<QLabel*>("sizeNote")->isVisibleTo(w.options))
            << "a new size waits for the next start, and says so";
        EXPECT_TRUE(w.window.close());
    }
    // The capo, the tunings and the window size go to preferences.ini, and fretlore.ini keeps its
    // fifteen lines.
    EXPECT_EQ(readFile(path).count("\r\n"), 15);
    const Preferences preferences(dir.filePath("config/preferences.ini"));
    EXPECT_EQ(preferences.text("neck.capo"), "5");
    // Each fretboard type keeps its own tuning under "neck.tuning." followed by its number.
    EXPECT_EQ(preferences.text("neck.tuning.0"), "F,#C,#G,#C,#G,#C,x");
    EXPECT_EQ(preferences.text("neck.tuning.6"), "x,x,G,D,A,D,x");
    EXPECT_EQ(preferences.text("window.size"), "150");
    EXPECT_EQ(windowSizeAtStart(Preferences::ofConfigFolder(), nullptr), 150) << "the next start takes it";

    Window again;
    EXPECT_EQ(again.state().fretboard.type, 6);
    EXPECT_EQ(again.state().model.tuning().text(), "x,x,G,D,A,D,x");
    EXPECT_EQ(again.state().model.tuning().capo(), 5);
    EXPECT_EQ(again.options->capoBox()->value(), 5);
    EXPECT_EQ(again.options->chosenWindowSize(), 150);
    // The caption names one's own "Bass drop", whose notes match the restored bass tuning.
    EXPECT_EQ(again.options->tuningCaption()->text(), "Tuning:   Bass drop    D,A,D,G");
    again.options->fretboardTypeButtons()->button(0)->click();
    EXPECT_EQ(again.state().model.tuning().text(), "E,B,G,D,A,E,x") << "a change of neck in a session starts its list";
}

// Three parts of the window keep a choice each in the one set of preferences: the practice window
// its drill as a run starts, a picture export its folder, the window its capo as it closes. None of
// them writes back a copy that loses another's.
TEST_F(SettingsWindow, EveryPartsChoiceSurvivesBesideTheOthers)
{
    // A separate folder for the picture, so the export folder can be told apart from the
    // configuration folder.
    QTemporaryDir exports;
    ASSERT_TRUE(exports.isValid());
    {
        Window w;
        w.window.show();
        PracticeWindow* practice = w.parts.practice();
        // The drill is chosen and then started, and starting it is when the practice window stores
        // it.
        QTest::mouseClick(practice->findChild<QPushButton*>("drillFindNote"), Qt::LeftButton);
        QTest::mouseClick(practice->findChild<QPushButton*>("startButton"), Qt::LeftButton);
        // The last argument supplies the file name, so no file dialog opens.
        saveFretboardImage(&w.window, *w.parts.fretboard, w.preferences,
                           [&] { return exports.filePath("board.png"); });
        w.options->capoBox()->setValue(3);
        // The practice window is closed before the main window.
        practice->close();
        EXPECT_TRUE(w.window.close());
    }
    const Preferences saved(dir.filePath("config/preferences.ini"));
    // All three choices are in the file, and no part's save has wiped another's.
    EXPECT_EQ(saved.text("practice.drill"), "0");
    EXPECT_EQ(saved.exportFolder(), exports.path());
    EXPECT_EQ(saved.text("neck.capo"), "3");
}

// A tunings.ini of any shape costs only its bad lines.
TEST_F(SettingsWindow, ADamagedTuningsFileNeverStopsTheStart)
{
    // Four damaged files: NULs, lines without a tab, one 300 KB line, and a mix in which "Good" is
    // the only six-note line with a short name.
    const QByteArray files[] = {
        QByteArray("\0\0\0\0", 4),
        "no tabs at all\n\n\n",
        QByteArray(300 * 1024, 'x'),
        "Good\tD,A,D,G,B,E\n\tE,A,D,G\nBad\tE,A,Q,G\n" + QByteArray(60, 'n') + "\tE,A,D,G,B,E\n",
    };
    for (const QByteArray& bytes : files) {
        QDir().mkpath(dir.filePath("config"));
        writeFile(dir.filePath("config/tunings.ini"), bytes);
        Window w;
        const std::vector<int>& rows = w.options->listedTuningRows();
        // The 43 catalogue rows, plus "Good" for the mixed file, and every start lands on standard
        // tuning.
        EXPECT_EQ(rows.size(), bytes.startsWith("Good") ? 44u : 43u);
        EXPECT_EQ(w.state().model.tuning().text(), "E,B,G,D,A,E,x");
    }
    // A folder in its place is no file of tunings either.
    QFile::remove(dir.filePath("config/tunings.ini"));
    // A folder named tunings.ini stands where the file would be.
    QDir().mkpath(dir.filePath("config/tunings.ini"));
    Window w;
    EXPECT_EQ(w.options->listedTuningRows().size(), 43u);
}

TEST_F(SettingsWindow, DamagedFilesNeverStopTheStart)
{
    QDir().mkpath(dir.filePath("config"));
    // 70000 bytes of a fixed pattern; because 131 is odd, every byte value comes up.
    QByteArray junk(70000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 131 + 7) % 256);
    struct Case {
        const char* what;
        QByteArray bytes;
        int type;
        DotStyle style;
        bool keyboard;
    };
    // "abc" leaves the type at 0 while the next lines give note dots and no keyboard. A number too
    // large for 64 bits keeps the default dots rather than wrapping round, and lone CRs end lines.
    const Case cases[] = {
        {"empty", "", 0, DotStyle::Dots, true},
        {"one line", "True", 0, DotStyle::Dots, true},
        {"binary junk", junk, 0, DotStyle::Dots, true},
        {"10 MB", QByteArray(10 * 1024 * 1024, '7'), 0, DotStyle::Dots, true},
        {"abc in a number line", "False\r\nabc\r\n1\r\nFalse\r\n0\r\n", 0, DotStyle::Notes, false},
        {"a huge number", "False\r\n8\r\n18446744073709551617\r\n", 8, DotStyle::Dots, true},
        {"CR-only line ends", "False\r2\r2\rFalse\rFalse\r", 2, DotStyle::Degrees, false},
    };
    // The error handler's count before the starts. It is unchanged after them, so no damaged file
    // reaches the error handler.
    const int errors = FretloreApplication::errorHandler().handledCount();
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        Window w;
        EXPECT_EQ(w.state().fretboard.type, c.type) << c.what;
        EXPECT_EQ(w.state().display.dotStyle, c.style) << c.what;
        EXPECT_EQ(w.state().fretboard.keyboardShown, c.keyboard) << c.what;
        // The keyboard strip follows the keyboard line.
        EXPECT_EQ(w.window.keyboardStripShown(), c.keyboard) << c.what;
    }
    EXPECT_EQ(FretloreApplication::errorHandler().handledCount(), errors);
}

// Counts the warnings about saving while it lives.
class SaveWarnings {
public:
    // Takes every Qt message while the object lives, and keeps the previous handler so it can be
    // put back.
    SaveWarnings() { previous_ = qInstallMessageHandler(&SaveWarnings::record); }
    ~SaveWarnings() { qInstallMessageHandler(previous_); }
    static int count() { return count_; }
    static void reset() { count_ = 0; }

private:
    // Counts only the two save warnings; every other message is dropped.
    static void record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (message.contains(QLatin1String("settings could not be saved")) ||
            message.contains(QLatin1String("settings will not be saved")))
            ++count_;
    }
    // Static, so the count is shared by every instance and by the plain function Qt calls; reset
    // clears whatever an earlier case left.
    static inline int count_ = 0;
    QtMessageHandler previous_;
};

TEST_F(SettingsWindow, AFailedSaveSaysSoOnceAndTheWindowStillCloses)
{
    // Each case starts a window, changes the dot style so there is something to save, and expects
    // the close to succeed with one warning and one handled error.
    const auto closeOnce = [](const char* what) {
        SaveWarnings warnings;
        SaveWarnings::reset();
        const int errors = FretloreApplication::errorHandler().handledCount();
        Window w;
        w.window.show();
        w.options->dotButtons()->button(1)->click();
        EXPECT_TRUE(w.window.close()) << what;
        EXPECT_FALSE(w.window.isVisible()) << what;
        EXPECT_EQ(SaveWarnings::count(), 1) << what;
        EXPECT_EQ(FretloreApplication::errorHandler().handledCount(), errors + 1) << what;
    };

    // The configuration directory cannot be made: a file stands in its place.
    writeFile(dir.filePath("config"), "not a directory");
    // A file named "config" stands where the configuration folder should be made.
    closeOnce("no directory");
    QFile::remove(dir.filePath("config"));

    // The disk fills while the file is written: the previous file stays whole.
    QDir().mkpath(dir.filePath("config"));
    // A whole earlier file to compare against after the failed save.
    writeFile(path, kFreshFile);
    {
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Writing past the file size limit raises SIGXFSZ, which would end the test process; with
        // the signal ignored, the write fails instead.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // 20 bytes is less than kFreshFile, so no whole settings file can fit.
        small.rlim_cur = 20;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        closeOnce("full disk");
        // The limit and the signal handling are restored before anything else writes.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    EXPECT_EQ(readFile(path), kFreshFile);
    EXPECT_EQ(QDir(dir.filePath("config")).entryList(QDir::Files), QStringList{"fretlore.ini"}) << "no leftovers";

    // A FIFO in the file's place is refused, not renamed over.
    QFile::remove(path);
    // A FIFO sits where the file goes.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    closeOnce("a FIFO");
    struct stat status {};
    // After the failed save it is still a FIFO, not a regular file put in its place.
    EXPECT_TRUE(stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    QFile::remove(path);
    // A regular file is put back for the next case.
    writeFile(path, kFreshFile);

    // A directory without write permission (root writes anywhere, so only for other users).
    if (geteuid() != 0) {
        // The owner may read and search the folder but not write in it.
        QFile::setPermissions(dir.filePath("config"), QFile::ReadOwner | QFile::ExeOwner);
        closeOnce("read-only directory");
        // Write permission is given back so the file can be read and the temporary folder removed.
        QFile::setPermissions(dir.filePath("config"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(readFile(path), kFreshFile);
    }
}

// A FIFO holds no settings: the start neither waits for a writer nor stops.
TEST_F(SettingsWindow, AFifoSettingsFileGivesTheDefaults)
{
    QDir().mkpath(dir.filePath("config"));
    // Opening a FIFO for reading would usually wait for a writer; the reader returns no lines
    // instead.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_TRUE(readSettingsLines(path).isEmpty());
    // Unlike a missing file, a FIFO does not ask for the splash.
    EXPECT_FALSE(splashWanted(path));
    Window w;
    EXPECT_EQ(w.state().fretboard.type, 0);
    EXPECT_TRUE(w.window.keyboardStripShown());
}

// A settings file that is a link to one elsewhere stays a link, and its target gets the settings.
TEST_F(SettingsWindow, ALinkedSettingsFileIsWrittenThroughToItsTarget)
{
    QDir().mkpath(dir.filePath("config"));
    const QString target = dir.filePath("elsewhere.ini");
    writeFile(target, kFreshFile);
    // QFile::link makes path a symbolic link to target.
    ASSERT_TRUE(QFile::link(target, path));
    {
        Window w;
        w.window.show();
        // Dot style 2 is written when the window closes.
        w.options->dotButtons()->button(2)->click();
        w.window.close();
    }
    // The link is not replaced by a regular file.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(fromFile(target).dotStyle, 2);
}

// Without HOME, XDG_CONFIG_HOME and FRETLORE_CONFIG_DIR there is no folder of the user's: the window
// runs on the defaults, says once that nothing will be saved, and writes nothing anywhere.
TEST_F(SettingsWindow, WithoutAConfigurationFolderNothingIsSaved)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    // Checked at the end, so the test only expects nothing there when nothing was there before.
    const bool rootConfigExisted = QFileInfo::exists(QStringLiteral("/.config/fretlore"));
    // TearDown puts FRETLORE_CONFIG_DIR back afterwards.
    qunsetenv("FRETLORE_CONFIG_DIR");
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    // With none of the three variables set, there is no folder to find.
    EXPECT_THROW(configFolder(), SettingsError);
    {
        SaveWarnings warnings;
        SaveWarnings::reset();
        const int errors = FretloreApplication::errorHandler().handledCount();
        Window w;
        w.window.show();
        w.options->dotButtons()->button(1)->click();
        EXPECT_TRUE(w.window.close());
        // A single warning that nothing will be saved.
        EXPECT_EQ(SaveWarnings::count(), 1);
        // Unlike a failed save, this raises no handled error.
        EXPECT_EQ(FretloreApplication::errorHandler().handledCount(), errors);
    }
    qputenv("HOME", home);
    // XDG_CONFIG_HOME is set back only if it was set before.
    if (!xdg.isNull())
        qputenv("XDG_CONFIG_HOME", xdg);
    if (!rootConfigExisted) {
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/.config/fretlore")));
    }
}

// A device that is no longer installed leaves the first output selected, and that is saved.
TEST_F(SettingsWindow, AMissingDeviceFallsBackToTheFirstOutput)
{
    QDir().mkpath(dir.filePath("config"));
    QByteArray bytes = kFreshFile;
    // A device that is not among the outputs, and a volume of 200.
    bytes.replace("Built-in synthesizer", "Port B");
    bytes.replace("\r\n100\r\n", "\r\n200\r\n");
    writeFile(path, bytes);

    DrawingState state;
    QWidget window;
    // The keeper is built from an options page and a controller alone, without a main window.
    FretboardController controller(state, nullptr, nullptr);
    OptionsPage page(&controller, &window);
    struct Case {
        QStringList outputs;
        int item;
        const char* saved;
    };
    const Case cases[] = {
        {{"Built-in synthesizer", "Port A"}, 0, "Built-in synthesizer"},
        {{"Built-in synthesizer", "Port B", "Port A", "Port B"}, 3, "Port B"},
    };
    // Default preferences, built without a path.
    Preferences preferences;
    for (const Case& c : cases) {
        // The outputs come from a function, with one list per case.
        SettingsKeeper keeper(window, page, controller, path, preferences, [&c] { return c.outputs; });
        keeper.apply();
        // With "Port B" listed at items 1 and 3, the last one, 3, is selected; without it, item 0
        // is.
        EXPECT_EQ(keeper.sound().deviceItem, c.item);
        EXPECT_EQ(keeper.sound().volume, 127) << "the volume slider ends at 127";
        // The device written back is the selected output's, so a missing device is saved under the
        // first output's name.
        EXPECT_EQ(keeper.current().sound.device, c.saved);
    }
}

// The pages that the start does not show are built after the first paint: by the work handed over,
// or before the first press if that comes sooner; once either way, and from the settings the window
// has applied, so that every page looks as it does when everything is built at once.
TEST_F(SettingsWindow, PagesBuiltAfterTheFirstPaintMatchThoseBuiltAtOnce)
{
    QDir().mkpath(dir.filePath("config"));
    // Every value is changed, so a setting left unapplied would show up in the picture.
    writeSettings(path, everythingChanged());

    Preferences preferences;
    MainWindow now;
    // The test takes ownership of the fretboard controller that assemble returns.
    const std::unique_ptr<FretboardController> nowBoard(assemble(now, preferences).fretboard);
    std::vector<std::function<void()>> waiting;
    MainWindow late;
    // The third argument receives the deferred work; here it is stored, not run.
    const Parts lateParts =
        assemble(late, preferences, [&waiting](std::function<void()> work) { waiting.push_back(work); });
    const std::unique_ptr<FretboardController> lateBoard(lateParts.fretboard);
    // One piece of work covers all the late pages.
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(late.findChild<ScalesPage*>(), nullptr);
    // The sound settings group and the snapshots are not built yet either.
    EXPECT_EQ(lateParts.soundSettings, nullptr);
    EXPECT_EQ(lateParts.snapshots, nullptr);

    for (MainWindow* window : {&now, &late}) {
        window->show();
        // Once exposed, each window has had its first paint.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // The first press builds them before it is handled.
    for (Page page : {Page::Scales, Page::ScaleToChords, Page::FindChord, Page::FindScale, Page::ThreeInARow,
                      Page::Options, Page::Chords}) {
        QTest::mouseClick(now.pageButton(page), Qt::LeftButton);
        // The press on the late window builds its pages and then shows the page.
        QTest::mouseClick(late.pageButton(page), Qt::LeftButton);
        ASSERT_EQ(late.page(), page);
        // The late window must match the window built at once, pixel for pixel.
        EXPECT_EQ(late.grab().toImage(), now.grab().toImage()) << "page " << static_cast<int>(page);
    }
    // Running the handed work after the presses adds nothing.
    waiting.front()();
    EXPECT_EQ(late.findChildren<ScalesPage*>().size(), 1) << "built once";
    const auto* group = late.findChild<SoundSettingsGroup*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(late.findChildren<SoundSettingsGroup*>().size(), 1);
    const SoundSettings& sound = everythingChanged().sound;
    // The late-built sound group shows the applied settings.
    EXPECT_EQ(group->instrumentList()->currentIndex(), sound.instrument);
    EXPECT_EQ(group->chordIntervalSlider()->value(), sound.chordInterval);
}

// Without a press, the work handed over builds the late pages; a press afterwards builds nothing more.
TEST_F(SettingsWindow, TheWorkHandedOverBuildsTheLatePagesOnce)
{
    std::function<void()> waiting;
    Preferences preferences;
    MainWindow window;
    const std::unique_ptr<FretboardController> fretboard(
        assemble(window, preferences, [&waiting](std::function<void()> work) { waiting = work; }).fretboard);
    ASSERT_TRUE(waiting);
    // Run before the window is shown, as the work runs when no press comes first.
    waiting();
    EXPECT_EQ(window.findChildren<ScalesPage*>().size(), 1);
    EXPECT_EQ(window.findChildren<SoundSettingsGroup*>().size(), 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.pageButton(Page::Scales), Qt::LeftButton);
    EXPECT_EQ(window.page(), Page::Scales);
    EXPECT_TRUE(window.findChild<ScalesPage*>()->isVisible());
    // A second run builds no second page.
    waiting();
    EXPECT_EQ(window.findChildren<ScalesPage*>().size(), 1);
}

} // namespace
} // namespace fretlore
