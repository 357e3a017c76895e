// The practice window driven as a player drives it: clicks on its buttons and on the neck, typed
// notes; what it shows is read from its labels and its picture, what it keeps from the file.

#include "app/practice_choices.h"
#include "app/preferences.h"
#include "practice/qt/practice_window.h"
#include "fretboard/qt/geometry_loader.h"
#include "fretboard/scene.h"
#include "fretboard/types.h"
#include "listening/fake_input.h"
#include "listening/strings.h"
#include "listening/tone.h"
#include "listening/tones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <QMessageBox>
#include <cmath>
#include <gtest/gtest.h>

using namespace fretlore;
using namespace fretlore::practice;

namespace {

// Builds a scene for the given fretboard type. Its first and last slot and its fret count come
// from the type's info, its geometry is loaded from the type's stored file, and it takes the
// handedness and the type's default tuning.
Scene neck(int type = 0, bool leftHanded = false)
{
    Scene scene;
    const FretboardTypeInfo& info = fretboardType(type);
    scene.fretboard.type = type;
    scene.fretboard.firstSlot = info.firstSlot;
    scene.fretboard.lastSlot = info.lastSlot;
    scene.fretboard.fretCount = info.fretCount;
    scene.fretboard.geometry = loadGeometry(info.storedFile);
    scene.fretboard.leftHanded = leftHanded;
    scene.model.setTuning(defaultTuning(type));
    return scene;
}

// One sound the window asked to play, recorded by the fixture's play callback. The chord drill's
// strummed sound carries 7 ticks.
struct Played {
    std::vector<int> notes;
    int ticks;
};

// Each test gets its own temporary folder holding preferences.ini and practice.ini, so stored
// answers and choices start empty and never carry over between tests.
class PracticeWindowTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // As a new start of the program would: the preferences read again from their file.
    void open()
    {
        // The old window is destroyed before the preferences object is replaced and a new window
        // opens on the same files.
        window.reset();
        preferences = std::make_unique<Preferences>(dir.filePath(QStringLiteral("preferences.ini")));
        // The window gets the scene, a practice file in the temporary folder and the choices read
        // from the preferences. It also gets one callback that writes changed choices back to the
        // preferences and another that logs each requested sound in played.
        window = std::make_unique<PracticeWindow>(
            scene, PracticeFile(path()), practiceChoices(*preferences),
            [this](const PracticeChoices& choices) { return keepPracticeChoices(*preferences, choices); },
            [this](const std::vector<int>& notes, int ticks) { played.push_back({notes, ticks}); });
        // A fixed seed makes the order of questions repeat from run to run. setPause(0) asks for
        // no pause before the next question, which still arrives through the event loop.
        window->setSeed(11);
        window->setPause(0);
        // The reset confirmation returns confirmReset instead of opening a dialog, so a test
        // decides the answer.
        window->setConfirmation([this](const QString&) { return confirmReset; });
    }
    QString path() const { return dir.filePath(QStringLiteral("practice.ini")); }
    // Reads the file afresh, so the result shows what the window has written rather than its
    // statistics in memory.
    Statistics stored() const { return PracticeFile(path()).read(); }
    void click(const char* name) { QTest::mouseClick(window->findChild<QPushButton*>(name), Qt::LeftButton); }
    // Picks the drill's button, then Start. The ASSERT needs a question at once, so only settings
    // that leave something to ask may use this.
    void start(const char* drill)
    {
        click(drill);
        click("startButton");
        ASSERT_TRUE(window->question());
    }
    // The next question comes from the event loop.
    void waitForQuestion() { QTRY_VERIFY_WITH_TIMEOUT(window->question().has_value(), 2000); }
    void clickPlace(const Position& p)
    {
        QTest::mouseClick(window->board(), Qt::LeftButton, {}, window->board()->centreOf(p));
    }
    // Reads the board picture at a place's centre, where a ring around a clicked place shows its
    // colour.
    QRgb pixelAt(const Position& p) const { return window->board()->picture().pixel(window->board()->centreOf(p)); }
    // Inside a place's disc on the map, below its figure.
    QRgb discAt(const Position& p) const
    {
        // Seven pixels below the centre keeps the sample inside the disc but off the figure drawn
        // in it.
        return window->board()->picture().pixel(window->board()->centreOf(p) + QPoint(0, 7));
    }

    QTemporaryDir dir;
    Scene scene = neck();
    std::vector<Played> played;
    bool confirmReset = false;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<PracticeWindow> window;
};

} // namespace

TEST_F(PracticeWindowTest, NameTheNoteByButtonAndByTyping)
{
    start("drillNameNote");
    const Question first = *window->question();
    const Position place = first.positions.front();
    ASSERT_FALSE(played.empty());
    // The note drill's question sounds a single note number.
    EXPECT_EQ(played.back().notes.size(), 1u); // one note sounds
    QTest::mouseClick(window->answerButton(first.rightChoice), Qt::LeftButton);
    EXPECT_EQ(window->verdictLabel()->text(), QStringLiteral("Right!"));
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 1/1"));
    // Kept at once.
    EXPECT_EQ(stored().counter(Drill::NameNote, 0, Item::position(place.slot, place.fret)).right, 1);

    // Typed, letter first with its accidental, and then a wrong one.
    waitForQuestion();
    Question q = *window->question();
    // With sharp spelling the name is either a letter or '#' followed by a letter. The typed text
    // puts the lowercase letter first and then '#', so "#F" is typed "f#" and "G" is typed "g".
    const std::string name(q.note.respelled(Spelling::Sharp).name());
    const QString typed = name.size() == 2 ? QString(QChar(name[1]).toLower()) + "#" : QString(QChar(name[0]).toLower());
    QTest::keyClicks(window.get(), typed);
    // Typed answers are scored through the event loop, so the check waits for the score to change.
    QTRY_COMPARE_WITH_TIMEOUT(window->scoreLabel()->text(), QStringLiteral("Score 2/2"), 2000);
    waitForQuestion();
    q = *window->question();
    // Adding 1 modulo 12 always picks another of the twelve answer buttons, wrapping 11 round to
    // 0.
    QPushButton* wrong = window->answerButton((q.rightChoice + 1) % 12);
    QTest::mouseClick(wrong, Qt::LeftButton);
    EXPECT_EQ(window->verdictLabel()->text(), QString::fromUtf8("Wrong \u2014 you answered ") + wrong->text() +
                                                  "; it is " + QString::fromStdString(std::string(q.note.name())));
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 2/3"));
}

TEST_F(PracticeWindowTest, FindTheNoteOnTheNeck)
{
    start("drillFindNote");
    const Question q = *window->question();
    // Picks the first fret from 0 to 12 on slot 1 that is not one of the question's places, giving
    // a click that must count as wrong.
    const Position wrong = [&] {
        for (int fret = 0; fret <= 12; ++fret)
            if (std::find(q.positions.begin(), q.positions.end(), Position{1, fret}) == q.positions.end())
                return Position{1, fret};
        return Position{};
    }();
    clickPlace(wrong);
    // A wrong place is ringed in red: a high red channel and a low green channel at its centre.
    const QColor ring(pixelAt(wrong));
    EXPECT_GT(ring.red(), 150);
    EXPECT_LT(ring.green(), 90);
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QLatin1String("Not there")));
    const std::size_t sounds = played.size();
    for (const Position& p : q.positions)
        clickPlace(p);
    // Each right place clicked sounds once, so played grows by the number of places.
    EXPECT_EQ(played.size(), sounds + q.positions.size()); // every place found sounds
    // One mistaken click makes the whole question wrong even after every place is found, and the
    // mistaken place is stored with one wrong answer.
    EXPECT_EQ(window->verdictLabel()->text(), QString::fromUtf8("Wrong \u2014 1 mistaken place"));
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 0/1"));
    EXPECT_EQ(stored().counter(Drill::FindNote, 0, Item::position(wrong.slot, wrong.fret)).wrong, 1);

    waitForQuestion();
    for (const Position& p : window->question()->positions)
        clickPlace(p);
    EXPECT_EQ(window->verdictLabel()->text(), QStringLiteral("Right!"));
}

TEST_F(PracticeWindowTest, NameTheChordAndHearTheInterval)
{
    start("drillNameChord");
    Question q = *window->question();
    // The chord drill shows four answer buttons, so button 3 is visible and button 4 is hidden.
    EXPECT_FALSE(window->answerButton(3)->isHidden());
    EXPECT_TRUE(window->answerButton(4)->isHidden());
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().ticks, 7); // strummed
    // Adding 1 modulo 4 picks another of the four shown choices.
    QTest::mouseClick(window->answerButton((q.rightChoice + 1) % 4), Qt::LeftButton);
    EXPECT_EQ(window->verdictLabel()->text(),
              QString::fromUtf8("Wrong \u2014 you answered ") + window->answerButton((q.rightChoice + 1) % 4)->text() +
                  "; it is " + QString::fromStdString(q.choices[static_cast<std::size_t>(q.rightChoice)]));
    // The wrong answer is stored under the chord type's key rather than under a place.
    EXPECT_EQ(stored().counter(Drill::NameChord, 0, Item::chordType(q.chordKey)).wrong, 1);

    start("drillInterval");
    q = *window->question();
    EXPECT_TRUE(window->board()->marks().empty()); // heard, not seen
    // Button semitones - 1 answers an interval of that many semitones, so buttons 0 to 11 stand
    // for intervals of 1 to 12.
    QTest::mouseClick(window->answerButton(q.semitones - 1), Qt::LeftButton);
    EXPECT_EQ(window->verdictLabel()->text(), QStringLiteral("Right!"));
    // After the answer the two notes of the interval are marked, the first at the question's first
    // place.
    ASSERT_EQ(window->board()->marks().size(), 2u); // shown after the answer
    EXPECT_EQ(window->board()->marks()[0].position, q.positions[0]);
}

TEST_F(PracticeWindowTest, RunEndsWithSummaryAndClosingKeepsTheAnswers)
{
    window->show();
    start("drillNameNote");
    // Ten right answers in a row end the run by itself, with a summary of 100%.
    for (int i = 0; i < 10; ++i) {
        waitForQuestion();
        QTest::mouseClick(window->answerButton(window->question()->rightChoice), Qt::LeftButton);
    }
    // The run clears its session when it ends, which happens through the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!window->session(), 2000);
    EXPECT_TRUE(window->summaryLabel()->text().startsWith(QLatin1String("Summary: 10 right and 0 wrong of 10 (100%)")))
        << window->summaryLabel()->text().toStdString();

    // Two answers of a new run, then the window closes in the middle of it.
    start("drillInterval");
    for (int i = 0; i < 2; ++i) {
        waitForQuestion();
        // Button 0 is answered whether it is right or wrong, because only the number of stored
        // answers is checked.
        QTest::mouseClick(window->answerButton(0), Qt::LeftButton);
    }
    waitForQuestion();
    // Closing the window while a third question is open ends the session.
    window->close();
    EXPECT_FALSE(window->session());
    // The sum runs over all twelve intervals. Only the two given answers count; the open third
    // question leaves nothing behind.
    std::int64_t intervals = 0;
    for (int semitones = 1; semitones <= 12; ++semitones)
        intervals += stored().counter(Drill::Interval, 0, Item::interval(semitones)).answers();
    EXPECT_EQ(intervals, 2);
}

TEST_F(PracticeWindowTest, MapOfTheNeckAndItsReset)
{
    // Four right answers at slot 2 fret 3 and four wrong ones at slot 5 fret 7 are stored on
    // fretboard 0. Four wrong answers on fretboard 6 at slot 2 fret 5 must not show on this neck.
    Statistics statistics;
    for (int i = 0; i < 4; ++i) {
        statistics.record(Drill::NameNote, 0, Item::position(2, 3), true, 0);
        statistics.record(Drill::NameNote, 0, Item::position(5, 7), false, 0);
        statistics.record(Drill::NameNote, 6, Item::position(2, 5), false, 0); // another fretboard
    }
    // The statistics are written straight to the file, and open() then reads them as a fresh start
    // would.
    ASSERT_TRUE(PracticeFile(path()).replace(statistics));
    open();
    click("drillNameNote");
    // The colour at slot 2 fret 5 before the map is shown. Its answers belong to another
    // fretboard, so turning the map on must leave it unchanged.
    const QRgb before = discAt({2, 5});
    click("heatMapButton");
    const QColor good(discAt({2, 3})), bad(discAt({5, 7}));
    // A place answered right is drawn green, and one answered wrong is drawn red.
    EXPECT_GT(good.green(), 180);
    EXPECT_LT(good.red(), 120);
    EXPECT_GT(bad.red(), 180);
    EXPECT_LT(bad.green(), 100);
    EXPECT_EQ(discAt({2, 5}), before);
    // While a question is open the map is off the neck: a red place must not sit on a right answer.
    click("startButton");
    ASSERT_TRUE(window->question());
    // While the question is open the place answered wrong loses its red.
    EXPECT_NE(QColor(discAt({5, 7})), bad);
    QTest::mouseClick(window->answerButton(window->question()->rightChoice), Qt::LeftButton);
    EXPECT_EQ(QColor(discAt({5, 7})), bad) << "back between questions";
    click("stopButton");
    // Another drill has no answers here.
    click("drillFindNote");
    // Find the note has no stored answers, so slot 2 fret 3 loses the green it had under Name the
    // note.
    EXPECT_NE(QColor(discAt({2, 3})), good);

    click("drillNameNote");
    // A refused reset leaves the file as it was. A confirmed reset empties both the window's
    // statistics and the file, and the map loses its green.
    confirmReset = false;
    click("resetStatisticsButton");
    EXPECT_FALSE(stored().empty());
    confirmReset = true;
    click("resetStatisticsButton");
    EXPECT_TRUE(window->statistics().empty());
    EXPECT_TRUE(stored().empty());
    EXPECT_NE(QColor(discAt({2, 3})), good);
}

TEST_F(PracticeWindowTest, DamagedFileIsKeptAsideAndTheWindowStartsEmpty)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file that holds no statistics. It must be moved aside as practice.ini.bad, and the verdict
    // names that file.
    file.write("[General]\nsomething=else\n");
    file.close();
    open();
    EXPECT_TRUE(window->statistics().empty());
    EXPECT_TRUE(window->verdictLabel()->text().contains(QLatin1String("practice.ini.bad")));
    QFile bad(path() + ".bad");
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    EXPECT_EQ(bad.readAll(), "[General]\nsomething=else\n");
    // The damaged file is moved, not copied, so practice.ini no longer exists.
    EXPECT_FALSE(QFile::exists(path()));
    // Practice goes on and writes a good file.
    start("drillNameNote");
    QTest::mouseClick(window->answerButton(0), Qt::LeftButton);
    // The first answer after the damage writes a new practice.ini.
    EXPECT_FALSE(stored().empty());
}

// Two windows on one folder (two copies of the program): every save adds that window's own answers to
// the file as it is then, so neither drops the other's.
TEST_F(PracticeWindowTest, TwoWindowsOnOneFolderKeepEveryAnswer)
{
    // A second window on the same file and preferences, with a different seed and a play callback
    // that does nothing.
    PracticeWindow other(
        scene, PracticeFile(path()), practiceChoices(*preferences),
        [this](const PracticeChoices& choices) { return keepPracticeChoices(*preferences, choices); },
        [](const std::vector<int>&, int) {});
    other.setSeed(5);
    other.setPause(0);
    const auto press = [](PracticeWindow& w, const char* name) {
        QTest::mouseClick(w.findChild<QPushButton*>(name), Qt::LeftButton);
    };
    for (PracticeWindow* w : {window.get(), &other}) {
        press(*w, "drillNameNote");
        press(*w, "startButton");
    }
    // Answers alternate between the two windows, three in each, with every answer on button 0.
    for (int i = 0; i < 3; ++i)
        for (PracticeWindow* w : {window.get(), &other}) {
            QTRY_VERIFY_WITH_TIMEOUT(w->question().has_value(), 2000);
            QTest::mouseClick(w->answerButton(0), Qt::LeftButton);
        }
    std::int64_t answers = 0;
    // Adds up the answers of every place in Name the note on fretboard 0; all six answers must be
    // there.
    for (const auto& [place, counter] : stored().positions(Drill::NameNote, 0))
        answers += counter.answers();
    EXPECT_EQ(answers, 6);
}

// The window's light text must not fall on a dialog's light background: the reset question is read.
TEST_F(PracticeWindowTest, TheResetQuestionIsReadable)
{
    // The dialog is a child of the practice window, so it inherits the window's palette and shows
    // the same colours the real reset question would.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Reset statistics"),
                    QStringLiteral("Forget every answer of every drill on every fretboard?"),
                    QMessageBox::Yes | QMessageBox::No, window.get());
    const QImage picture = box.grab().toImage();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    const QColor text = label->palette().color(label->foregroundRole());
    // Pixel (2, 2) is taken as the dialog background, near the corner and away from the text.
    const QColor background = picture.pixelColor(2, 2);
    // Computes relative luminance: each channel is made linear (divided by 12.92 at or below
    // 0.03928, otherwise raised to 2.4), then weighted 0.2126, 0.7152 and 0.0722. The contrast
    // ratio (lighter + 0.05) / (darker + 0.05) must reach 4.5. Black on white gives 1.05 / 0.05 =
    // 21, and light text on a light background gives close to 1.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double lighter = std::max(luminance(text), luminance(background));
    const double darker = std::min(luminance(text), luminance(background));
    EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << text.name().toStdString() << " on "
                                                       << background.name().toStdString();
}

TEST_F(PracticeWindowTest, FollowsTheMainWindowsNeck)
{
    start("drillNameNote");
    // The fixture's scene becomes a fretboard of type 6 held left-handed, and followMainWindow
    // makes the window take it up.
    scene = neck(6, true);
    window->followMainWindow();
    EXPECT_FALSE(window->session()); // a run on the old neck ends
    EXPECT_EQ(window->board()->scene().fretboard.type, 6);
    EXPECT_TRUE(window->board()->scene().fretboard.leftHanded);
    // Bass strings only, mirrored: the highest string's open note lies at the right.
    const DrillSettings settings = window->settingsFromControls();
    // Index n - 1 stands for string n, so only strings 3 to 6 are chosen on this board.
    EXPECT_EQ(settings.strings, (std::array<bool, 7>{false, false, true, true, true, true, false}));
    // The board is left-handed, so the open place at fret 0 lies to the right of fret 5 on the
    // same string.
    EXPECT_GT(window->board()->centreOf({3, 0}).x(), window->board()->centreOf({3, 5}).x());
    start("drillNameNote");
    const Position p = window->question()->positions.front();
    EXPECT_GE(p.slot, 3);
    EXPECT_LE(p.slot, 6);
}

TEST_F(PracticeWindowTest, WithACapoTheDrillsPlayAboveIt)
{
    Tuning capoed = defaultTuning(0);
    capoed.setCapo(3);
    scene.model.setTuning(capoed);
    // The window is reopened so it is built on the scene with the capo at fret 3.
    open();
    start("drillNameNote");
    EXPECT_GE(window->question()->positions.front().fret, 3);
    // Every place the run can ask about lies above the capo.
    for (const Position& p : window->session()->generator().positions())
        EXPECT_GE(p.fret, 3);
    EXPECT_TRUE(window->session()->generator().inPlay({6, 3}));

    start("drillFindNote");
    const Question q = *window->question();
    for (const Position& p : q.positions)
        EXPECT_GE(p.fret, 3);
    // The question text ends with the number of places to find.
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("questionText"))
                    ->text()
                    .endsWith(QStringLiteral("(%1 places)").arg(q.positions.size())));
    // A click behind the capo is no answer at all.
    const std::size_t sounds = played.size();
    // Slot 1 fret 1 lies behind the capo, so clicking it adds no mark and plays no sound.
    clickPlace({1, 1});
    EXPECT_TRUE(window->board()->marks().empty());
    EXPECT_EQ(played.size(), sounds);

    start("drillNameChord");
    for (const Position& p : window->question()->positions)
        EXPECT_GE(p.fret, 3);
}

TEST_F(PracticeWindowTest, TheBoardRedrawsWhenTheCapoMovesWhileOpen)
{
    window->show();
    // The board's picture before the capo moves. After followMainWindow reads a capo at fret 5,
    // the picture must differ.
    const QImage before = window->board()->picture();
    Tuning capoed = defaultTuning(0);
    capoed.setCapo(5);
    scene.model.setTuning(capoed);
    window->followMainWindow();
    EXPECT_EQ(window->board()->neck().capo(), 5);
    EXPECT_NE(window->board()->picture(), before);
    start("drillNameNote");
    EXPECT_GE(window->question()->positions.front().fret, 5); // the next questions play above it
}

TEST_F(PracticeWindowTest, SettingsThatLeaveNothingToAskSayWhy)
{
    // Unchecking all six string boxes leaves no place to ask about. Start then opens no session,
    // and the verdict explains why by mentioning the strings.
    for (int n = 1; n <= 6; ++n)
        window->findChild<QWidget*>(QStringLiteral("string%1").arg(n))->setProperty("checked", false);
    click("drillNameNote");
    click("startButton");
    EXPECT_FALSE(window->session());
    EXPECT_TRUE(window->verdictLabel()->text().contains(QLatin1String("string")));
}

TEST_F(PracticeWindowTest, TheLastChoicesComeBack)
{
    // Sets fret 7 as the high fret, turns string 6 off, picks the second spelling and starts Name
    // the chord. Reopening must bring back that drill and those settings from the preferences.
    window->findChild<QSpinBox*>(QStringLiteral("highFret"))->setValue(7);
    window->findChild<QCheckBox*>(QStringLiteral("string6"))->setChecked(false);
    window->findChild<QComboBox*>(QStringLiteral("spelling"))->setCurrentIndex(1);
    start("drillNameChord");
    open();
    EXPECT_EQ(window->drill(), Drill::NameChord);
    const DrillSettings settings = window->settingsFromControls();
    EXPECT_EQ(settings.highFret, 7);
    EXPECT_FALSE(settings.strings[5]);
    EXPECT_TRUE(settings.strings[4]);
    EXPECT_EQ(settings.spelling, NoteSpelling::Flats);
}

TEST_F(PracticeWindowTest, WithTheTimerAnAnswerTooLateIsWrong)
{
    window->findChild<QCheckBox*>(QStringLiteral("timer"))->setChecked(true);
    // Short time limits make the answer late. The long pause keeps the next question from arriving
    // while the check waits for the current one to end.
    window->setTimeLimits(150, 150);
    window->setPause(60000);
    start("drillFindNote");
    const Question q = *window->question();
    clickPlace(q.positions.front());
    QTRY_VERIFY_WITH_TIMEOUT(!window->question(), 3000);
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QString::fromUtf8("Wrong \u2014 time is up")))
        << window->verdictLabel()->text().toStdString();
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 0/1"));
    // The place found counts right, the places left count missed.
    const Statistics kept = stored();
    // When time is up, the place found counts right, the last place, never clicked, counts wrong,
    // and the note itself counts wrong.
    EXPECT_EQ(kept.counter(Drill::FindNote, 0, Item::position(q.positions.front().slot, q.positions.front().fret)).right, 1);
    EXPECT_EQ(kept.counter(Drill::FindNote, 0, Item::position(q.positions.back().slot, q.positions.back().fret)).wrong, 1);
    EXPECT_EQ(kept.counter(Drill::FindNote, 0, Item::note(q.note.index())).wrong, 1);
}

// "Find the note" answered by playing: a fake input plays a wrong pitch, then each place's pitch; the
// same score, marks and statistics as clicks.
TEST_F(PracticeWindowTest, FindTheNoteByPlayingIt)
{
    using namespace fretlore::listening;
    // The window owns each input it makes. The raw pointer is kept only so the test can feed that
    // input.
    tones::FakeInput* input = nullptr;
    window->setInputMaker([&input] {
        auto made = std::make_unique<tones::FakeInput>();
        input = made.get();
        return made;
    });
    window->show();
    window->setAnswerBy(PracticeChoices::AnswerBy::Instrument);
    start("drillFindNote");
    // The input starts through the event loop, so the test waits for it to run before playing into
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(input && input->running(), 2000);
    const Neck neck = window->board()->neck();
    // Appends a plucked tone at the frequency of the note number, followed by silence, and feeds
    // the samples to the fake input.
    const auto play = [&input](int number) {
        std::vector<float> samples;
        tones::appendTone(samples, tones::ToneKind::Plucked, frequencyOf(number), 0.35);
        tones::appendSilence(samples, 0.1);
        input->play(samples);
    };
    const Question q = *window->question();
    const Position first = q.positions.front();
    // A semitone off is a place that is not the note: a wrong click there.
    const int wrongNumber = soundedNumber(neck, first.slot, first.fret) + 1;
    play(wrongNumber);
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QLatin1String("Not there")))
        << window->verdictLabel()->text().toStdString();
    // The pitch a semitone off is recorded as one mistake, at a place that sounds exactly that
    // note number.
    ASSERT_EQ(window->session()->mistakes().size(), 1u);
    EXPECT_EQ(soundedNumber(neck, window->session()->mistakes()[0].slot, window->session()->mistakes()[0].fret),
              wrongNumber);
    for (const Position& p : q.positions)
        play(soundedNumber(neck, p.slot, p.fret));
    // Every place is played after the earlier mistake, so the question still ends wrong, as it
    // would with clicks.
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QLatin1String("Wrong")));
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 0/1"));

    waitForQuestion();
    for (const Position& p : window->question()->positions)
        play(soundedNumber(neck, p.slot, p.fret));
    EXPECT_EQ(window->verdictLabel()->text(), QStringLiteral("Right!"));
    // The second question played in full is right, so the score reads 1 of 2.
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 1/2"));
    // Saves a screenshot of the window only when the shot folder variable is set.
    if (!qEnvironmentVariable("FRETLORE_SHOT_DIR").isEmpty())
        window->grab().save(QDir(qEnvironmentVariable("FRETLORE_SHOT_DIR")).filePath("practice-instrument.png"));
}

TEST_F(PracticeWindowTest, NameTheNoteByPlayingItAndWithoutAnInput)
{
    using namespace fretlore::listening;
    tones::FakeInput* input = nullptr;
    bool available = false;
    // available is captured by reference but read only when the window makes its input. While it
    // is false, the input is unavailable and the verdict reports that there is no audio input.
    window->setInputMaker([&] {
        auto made = std::make_unique<tones::FakeInput>(available);
        input = made.get();
        return made;
    });
    window->show();
    window->setAnswerBy(PracticeChoices::AnswerBy::Instrument);
    start("drillNameNote");
    QTRY_VERIFY_WITH_TIMEOUT(window->verdictLabel()->text().startsWith(QLatin1String("No audio input")), 2000);
    // Mouse answers go on as before.
    QTest::mouseClick(window->answerButton(window->question()->rightChoice), Qt::LeftButton);
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 1/1"));

    // The input comes back: the pitch class answers, in the octave of the marked string.
    available = true;
    // The window is reopened with an input that works. The instrument answer mode comes back from
    // the choices kept at the start of the run.
    input = nullptr;
    window->close();
    open();
    window->setInputMaker([&] {
        auto made = std::make_unique<tones::FakeInput>(true);
        input = made.get();
        return made;
    });
    window->show();
    EXPECT_EQ(window->answerBy(), PracticeChoices::AnswerBy::Instrument); // kept as the run started
    start("drillNameNote");
    QTRY_VERIFY_WITH_TIMEOUT(input && input->running(), 2000);
    const Neck neck = window->board()->neck();
    const Position marker = window->question()->positions.front();
    const int asked = soundedNumber(neck, marker.slot, marker.fret);
    // Plays the asked note an octave up when that pitch is still on the marked string at its last
    // fret. Otherwise it plays an octave down when that is not below the open string, and
    // otherwise the note itself. The pitch class is what answers, so any of these is right.
    input->play(tones::tone(tones::ToneKind::Harmonic, frequencyOf(asked + 12 <= soundedNumber(neck, marker.slot, neck.lastFret()) ? asked + 12 : asked - 12 >= soundedNumber(neck, marker.slot, 0) ? asked - 12 : asked), 0.35));
    EXPECT_EQ(window->verdictLabel()->text(), QStringLiteral("Right!"));
    waitForQuestion();
    const Position next = window->question()->positions.front();
    // A semitone above the asked note is a different pitch class, so it answers wrong.
    input->play(tones::tone(tones::ToneKind::Harmonic, frequencyOf(soundedNumber(neck, next.slot, next.fret) + 1), 0.35));
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QLatin1String("Wrong")));
}

// The same drill answered by MIDI events: the struck note, not the channel, answers.
TEST_F(PracticeWindowTest, FindTheNoteByMidi)
{
    using namespace fretlore::listening;
    window->show();
    window->setAnswerBy(PracticeChoices::AnswerBy::Midi);
    start("drillFindNote");
    const Neck neck = window->board()->neck();
    const Question q = *window->question();
    const int wrongNumber = soundedNumber(neck, q.positions.front().slot, q.positions.front().fret) + 1;
    // A note one semitone above the first place's sound is not the asked note, so it is recorded
    // as one mistake.
    window->midiNote({1, wrongNumber, true});
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QLatin1String("Not there")));
    ASSERT_EQ(window->session()->mistakes().size(), 1u);
    const Position mistake = window->session()->mistakes()[0];
    // A note off answers nothing.
    window->midiNote({1, soundedNumber(neck, q.positions.front().slot, q.positions.front().fret), false});
    // The note off adds no found place.
    EXPECT_TRUE(window->session()->found().empty());
    for (const Position& p : q.positions)
        window->midiNote({3, soundedNumber(neck, p.slot, p.fret), true});
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QLatin1String("Wrong")));
    waitForQuestion();
    for (const Position& p : window->question()->positions)
        window->midiNote({1, soundedNumber(neck, p.slot, p.fret), true});
    EXPECT_EQ(window->verdictLabel()->text(), QStringLiteral("Right!"));
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 1/2"));
    // The mistaken place is stored with one wrong answer, just as a mistaken click would be.
    EXPECT_EQ(stored().counter(Drill::FindNote, 0, Item::position(mistake.slot, mistake.fret)).wrong, 1);
}

// A position played on a MIDI instrument: its notes in order answer; one out of turn is a mistake.
TEST_F(PracticeWindowTest, PlayThePositionByMidi)
{
    using namespace fretlore::listening;
    window->show();
    window->setAnswerBy(PracticeChoices::AnswerBy::Midi);
    start("drillPlayPosition");
    const Neck neck = window->board()->neck();
    const Question q = *window->question();
    ASSERT_GE(q.positions.size(), 3u);
    const auto number = [&neck](const Position& p) { return soundedNumber(neck, p.slot, p.fret); };
    // The first note of the position is played in turn and is found.
    window->midiNote({1, number(q.positions[0]), true});
    ASSERT_EQ(window->session()->found().size(), 1u);
    // Skipping the second note makes the third one out of turn. The third place is recorded as the
    // mistake.
    window->midiNote({1, number(q.positions[2]), true});
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QLatin1String("Not the next note")));
    ASSERT_EQ(window->session()->mistakes().size(), 1u);
    EXPECT_EQ(window->session()->mistakes()[0], q.positions[2]);
    // Playing the rest in order from the second note completes the position, but the earlier
    // mistake makes the question wrong.
    for (std::size_t i = 1; i < q.positions.size(); ++i)
        window->midiNote({1, number(q.positions[i]), true});
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QLatin1String("Wrong")));

    waitForQuestion();
    for (const Position& p : window->question()->positions)
        window->midiNote({1, number(p), true});
    EXPECT_EQ(window->verdictLabel()->text(), QStringLiteral("Right!"));
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 1/2"));
}

TEST_F(PracticeWindowTest, PlayThePositionNoteByNote)
{
    start("drillPlayPosition");
    const Question q = *window->question();
    ASSERT_GE(q.positions.size(), 3u);
    EXPECT_TRUE(window->findChild<QLabel*>("questionText")->text().contains(QString::fromStdString(q.title)));
    // The frame shows where the position lies, not its notes.
    EXPECT_TRUE(window->board()->marks().empty());
    ASSERT_TRUE(window->board()->frame());
    const PracticeBoard::Frame frame = *window->board()->frame();
    // The frame encloses every place of the position, both in slots and in frets.
    for (const Position& p : q.positions) {
        EXPECT_TRUE(frame.lowSlot <= p.slot && p.slot <= frame.highSlot);
        EXPECT_TRUE(frame.lowFret <= p.fret && p.fret <= frame.highFret);
    }

    clickPlace(q.positions[0]);
    // The third note before the second: a note of the position, out of turn.
    const Position early = q.positions[2];
    // The third note is clicked before the second, so it is a note of the position played out of
    // turn.
    clickPlace(early);
    const QColor ring(pixelAt(early));
    EXPECT_GT(ring.red(), 150);
    EXPECT_LT(ring.green(), 90);
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QLatin1String("Not the next note")));
    // The ASSERT inside the loop stops the clicks if the question has already ended.
    for (std::size_t i = 1; i < q.positions.size(); ++i) {
        ASSERT_TRUE(window->question());
        clickPlace(q.positions[i]);
    }
    EXPECT_TRUE(window->verdictLabel()->text().startsWith(QLatin1String("Wrong")));
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 0/1"));
    // Played in its turn, the note clicked early is no longer marked wrong.
    for (const PracticeBoard::Mark& mark : window->board()->marks())
        EXPECT_FALSE(mark.kind == PracticeBoard::MarkKind::Wrong && mark.position == early);
    const Statistics kept = stored();
    // The early place's counter differs from the first place's, which was only ever played in
    // turn.
    EXPECT_EQ(kept.counter(Drill::PlayPosition, 0, Item::position(early.slot, early.fret)), (Counter{1, 1, 0}));
    const Position first = q.positions.front();
    EXPECT_EQ(kept.counter(Drill::PlayPosition, 0, Item::position(first.slot, first.fret)), (Counter{1, 0, 0}));
    // One entry is stored for each place of the position.
    EXPECT_EQ(kept.positions(Drill::PlayPosition, 0).size(), q.positions.size());

    waitForQuestion();
    const Question second = *window->question();
    for (const Position& p : second.positions)
        clickPlace(p);
    EXPECT_EQ(window->verdictLabel()->text(), QStringLiteral("Right!"));
    EXPECT_EQ(window->scoreLabel()->text(), QStringLiteral("Score 1/2"));

    // The map shows this drill's places: the first note, always right, in green.
    window->stop();
    click("heatMapButton");
    const QColor disc(discAt(first));
    EXPECT_GT(disc.green(), 150);
    EXPECT_LT(disc.red(), 120);

    // The drill comes back at the next start.
    open();
    EXPECT_EQ(window->drill(), Drill::PlayPosition);
}
