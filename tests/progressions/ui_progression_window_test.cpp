// The progressions window: chords typed in become boxes and a voicing on the neck, the sounding box is
// lit while it plays, a chord can be moved to another voicing and pinned, and a progression is kept in
// a file and comes back from it.

#include "chords/qt/built_in_charts.h"
#include "fretboard/scene.h"
#include "progressions/qt/progression_window.h"

#include <QComboBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

struct WindowFixture {
    Scene main;
    std::vector<sound::Phrase> played;
    std::vector<sound::PlayerSettings> settings;
    std::vector<qint64> playedAt; // ms after the fixture was made
    QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    int stops = 0;
    ProgressionWindow window{main, builtInChartStore(),
                             [this](const sound::Phrase& phrase, const sound::PlayerSettings& with) {
                                 played.push_back(phrase);
                                 settings.push_back(with);
                                 playedAt.push_back(clock.elapsed());
                             },
                             [this] { ++stops; }};
};

void choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
}

TEST(ProgressionWindow, TypedChordsBecomeVoicedBoxes)
{
    WindowFixture f;
    f.window.chordsField()->setPlainText(QStringLiteral("| Dm7 G7 | Cmaj7 |"));
    choose(f.window.familyBox(), QStringLiteral("drop 2"));
    choose(f.window.stringsBox(), QStringLiteral("1-4"));
    ASSERT_TRUE(f.window.plan());
    const PlannedProgression& plan = *f.window.plan();
    ASSERT_EQ(plan.chords.size(), 3u);
    for (const PlannedChord& chord : plan.chords) {
        ASSERT_NE(chord.voicing(), nullptr) << chord.problem;
        for (int string = 5; string <= 7; ++string)
            EXPECT_FALSE(chord.voicing()->fret(string)) << "on the top four strings";
    }
    EXPECT_TRUE(f.window.summaryLabel()->text().contains(QStringLiteral("Key C major")));

    // A symbol it cannot read is named with its bar, and nothing is planned.
    f.window.chordsField()->setPlainText(QStringLiteral("| C | Am Xq7 |"));
    EXPECT_FALSE(f.window.plan());
    EXPECT_TRUE(f.window.problem().contains(QStringLiteral("\"Xq7\" in bar 2"))) << f.window.problem().toStdString();
}

TEST(ProgressionWindow, TheSoundingBoxIsLit)
{
    WindowFixture f;
    ProgressionDocument document;
    document.chords = "C G";
    document.settings.capo = 0;
    document.performance.tempo = 240; // a beat is a quarter of a second
    document.performance.countIn = false;
    f.window.setDocument(document);
    f.window.strip()->resize(f.window.strip()->size());
    const QRect first = f.window.strip()->boxRect(0);
    const auto paperAt = [&f, &first] {
        return QColor(f.window.strip()->grab().toImage().pixel(first.left() + 8, first.top() + 2));
    };
    const QColor idle = paperAt();

    f.window.play(false);
    ASSERT_EQ(f.played.size(), 1u);
    EXPECT_EQ(f.settings.front().loops, 1u);
    for (int waited = 0; waited < 3000 && !f.window.strip()->sounding(); waited += 10)
        QTest::qWait(10);
    ASSERT_TRUE(f.window.strip()->sounding());
    EXPECT_EQ(*f.window.strip()->sounding(), 0u);
    const QColor lit = paperAt();
    EXPECT_NE(lit, idle);
    EXPECT_GT(lit.red(), lit.blue() + 60) << "amber";

    f.window.stop();
    EXPECT_EQ(f.stops, 1);
    EXPECT_FALSE(f.window.strip()->sounding());
    EXPECT_EQ(paperAt(), idle);
    f.window.play(true);
    EXPECT_EQ(f.settings.back().loops, 0u) << "Loop repeats until stopped";
    f.window.stop();
}

// When the notes of a phrase begin, in ticks from its start.
std::vector<std::uint32_t> noteTimes(const sound::Phrase& phrase)
{
    std::vector<std::uint32_t> times;
    std::uint32_t at = 0;
    for (const sound::PhraseItem& item : phrase) {
        at += item.delay.value_or(0);
        if (item.kind == sound::PhraseItem::Kind::Note)
            times.push_back(at);
    }
    return times;
}

// When the second strum of a phrase begins (the first note after the first strum's).
std::uint32_t secondStrum(const sound::Phrase& phrase)
{
    for (const std::uint32_t at : noteTimes(phrase))
        if (at >= 20)
            return at;
    return 0;
}

TEST(ProgressionWindow, ATempoChangedWhilePlayingTakesTheNextBeat)
{
    WindowFixture f;
    ProgressionDocument document;
    document.chords = "| C | G |";
    document.settings.capo = 0;
    document.performance.tempo = 240; // a beat is 25 ticks, a bar 100
    document.performance.countIn = false;
    f.window.setDocument(document);
    f.window.play(false);
    ASSERT_EQ(f.played.size(), 1u);
    const qint64 started = f.playedAt.front();
    EXPECT_EQ(secondStrum(f.played.front()), 100u) << "G on the second bar at 240";

    f.window.tempoBox()->setValue(120);
    EXPECT_EQ(f.played.size(), 1u) << "nothing changes before the beat";
    for (int waited = 0; waited < 3000 && f.played.size() < 2; waited += 5)
        QTest::qWait(5);
    ASSERT_EQ(f.played.size(), 2u);
    EXPECT_GE(f.playedAt[1] - started, 200) << "taken up on the beat after the change, not at once";
    EXPECT_EQ(f.settings[1].loops, 1u);
    // From the second beat at 120: C struck again at once, G three beats of 50 ticks later.
    ASSERT_FALSE(noteTimes(f.played[1]).empty());
    EXPECT_EQ(noteTimes(f.played[1]).front(), 0u);
    EXPECT_EQ(secondStrum(f.played[1]), 150u);

    // The lit box follows the sound: C until G is due at the new tempo.
    EXPECT_EQ(f.window.strip()->sounding(), std::optional<std::size_t>(0));
    for (int waited = 0; waited < 4000 && f.window.strip()->sounding() != std::optional<std::size_t>(1); waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(f.window.strip()->sounding(), std::optional<std::size_t>(1));
    EXPECT_GE(f.clock.elapsed() - f.playedAt[1], 1400) << "G lit after three beats at 120, not at 240";
    f.window.stop();

    // In a loop the rest of the pass plays once at the new tempo, then the loop goes round from its start.
    f.window.tempoBox()->setValue(240);
    f.window.play(true);
    ASSERT_EQ(f.played.size(), 3u);
    EXPECT_EQ(f.settings[2].loops, 0u);
    f.window.tempoBox()->setValue(200);
    for (int waited = 0; waited < 5000 && f.played.size() < 5; waited += 5)
        QTest::qWait(5);
    ASSERT_EQ(f.played.size(), 5u);
    EXPECT_EQ(f.settings[3].loops, 1u);
    EXPECT_EQ(f.settings[4].loops, 0u);
    EXPECT_EQ(f.played[4].size(), f.played[2].size()) << "the whole loop again";
    EXPECT_EQ(secondStrum(f.played[4]), 120u) << "G on the second bar at 200";
    f.window.stop();
}

TEST(ProgressionWindow, NextVoicingPinsTheChordAndTheRestReplans)
{
    WindowFixture f;
    f.window.chordsField()->setPlainText(QStringLiteral("C Am F G"));
    ASSERT_TRUE(f.window.plan());
    const Voicing before = *f.window.plan()->chords[1].voicing();
    f.window.selectChord(1);
    f.window.nextVoicing();
    ASSERT_TRUE(f.window.plan());
    const Voicing after = *f.window.plan()->chords[1].voicing();
    EXPECT_NE(after, before);
    EXPECT_EQ(f.window.document().settings.pins.at(1), after);
    f.window.unpin();
    EXPECT_TRUE(f.window.document().settings.pins.empty());
    EXPECT_EQ(*f.window.plan()->chords[1].voicing(), before);
}

TEST(ProgressionWindow, KeptInAFileAndOpenedAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("song.progression");
    QStringList remembered;

    WindowFixture f;
    f.window.setRememberFile([&remembered](const QString& file) {
        remembered << file;
        return QString();
    });
    f.window.chordsField()->setPlainText(QStringLiteral("| Eb Cm |\n| Ab Bb |"));
    choose(f.window.familyBox(), QStringLiteral("triads"));
    choose(f.window.capoBox(), QStringLiteral("auto"));
    ASSERT_EQ(f.window.saveFile(path), QString());
    EXPECT_EQ(remembered, QStringList{path});

    WindowFixture g;
    ASSERT_EQ(g.window.openFile(path), QString());
    ProgressionDocument saved = f.window.document();
    saved.title = "song";
    EXPECT_EQ(g.window.document(), saved);
    ASSERT_TRUE(g.window.plan());
    EXPECT_EQ(g.window.plan()->neck.capo(), 3);
    EXPECT_TRUE(g.window.plan()->progression.bars.at(1).startsLine) << "the second line came back";

    // The chords follow the main window's note names; what is kept does not change.
    g.main.display.naming = NoteNaming::German;
    g.window.followMainWindow();
    EXPECT_TRUE(g.window.summaryLabel()->text().startsWith(QStringLiteral("Key Es major   capo 3: shapes C Am F G")))
        << g.window.summaryLabel()->text().toStdString();
    EXPECT_EQ(g.window.document(), saved);

    EXPECT_FALSE(g.window.openFile(folder.filePath("missing.progression")).isEmpty());
    EXPECT_EQ(g.window.document(), saved) << "a file that cannot be read changes nothing";
    EXPECT_FALSE(g.window.saveFile(folder.filePath("no/such/folder.progression")).isEmpty());
}

} // namespace
} // namespace fretlore
