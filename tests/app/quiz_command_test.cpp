// The terminal drills, run through the real executable as a shell pipe runs them, and answered the
// way a player who knows the neck answers: from the question's text alone.

#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/chords.h"
#include "music/pitch.h"
#include "music/text.h"
#include "practice/drill.h"

#include "command_run.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace fretlore;

namespace {

// The executable under test, its folder fixed when the tests are built. Every run in this file
// starts it with "quiz" as the first argument.
const QString kBinary = QStringLiteral(FRETLORE_BINARY_DIR "/fretlore");

// A question as printed: its first line and its numbered choices.
struct Asked {
    // The question's own line, such as "3. string 2, fret 5?", with its newline already cut.
    QString line;
    // The choice texts in printed order, each with its "n) " prefix cut, so choice number k is
    // choices[k - 1].
    QStringList choices;
};

// Answers a question from its text alone, using the library's fretboard model in the board's
// default tuning. It agrees with the quiz only on runs without a --tuning option, and none of the
// runs below passes one.
class Player {
public:
    explicit Player(int board) : info_(fretboardType(board)) { model_.setTuning(defaultTuning(board)); }

    // The right answer, and the choice number it has (0 when the drill has no choices).
    std::pair<QString, int> answer(const Asked& q) const
    {
        QRegularExpressionMatch m;
        // Each pattern is tried in turn and the match is kept in m. This first one is the
        // name-note drill, answered by the note at that string and fret, with no choice number.
        if ((m = QRegularExpression(QStringLiteral(R"(^\d+\. string (\d+), fret (\d+)\?$)")).match(q.line)).hasMatch())
            return {noteOf(m.captured(1).toInt(), m.captured(2).toInt()), 0};
        // For find-note, frets 0 to 12 are scanned and compared by note index rather than by
        // spelling, so the lowest fret holding the asked note is the answer.
        if ((m = QRegularExpression(QStringLiteral(R"(^\d+\. find (\S+) on string (\d+): which fret\?$)")).match(q.line))
                .hasMatch()) {
            const int index = noteIndex(m.captured(1).toStdString());
            for (int fret = 0; fret <= 12; ++fret)
                if (noteIndex(noteOf(m.captured(2).toInt(), fret).toStdString()) == index)
                    return {QString::number(fret), 0};
            // No fret matched, so the answer is empty; the callers' isEmpty check then reports the
            // question.
            return {};
        }
        if ((m = QRegularExpression(QStringLiteral(R"(^\d+\. which chord is (.+) \(lowest string first\)\?$)"))
                     .match(q.line))
                .hasMatch()) {
            // Frets are listed from the lowest-pitched string, so with six entries the first is
            // string 6 and the last is string 1. An "x" is a muted string and is left out.
            const QStringList frets = m.captured(1).split(QLatin1Char(' '));
            std::set<int> sounding;
            // With "x 3 2 0 1 0", i = 1 reads string 5 at fret 3 and i = 5 reads string 1 open.
            // The x on string 6 adds nothing to the set.
            for (int i = 0; i < frets.size(); ++i)
                if (frets[i] != QLatin1String("x"))
                    sounding.insert(pitchClass(frets.size() - i, frets[i].toInt()));
            // The one name whose chord holds every note the voicing sounds.
            for (int i = 0; i < q.choices.size(); ++i) {
                const std::string name = q.choices[i].toStdString();
                // Accidentals come before the letter, as in "#C", so a leading '#' or 'b' makes
                // the root two characters. For example, "#Cm" gives root "#C" and suffix "m".
                const std::size_t rootLength = name[0] == '#' || name[0] == 'b' ? 2 : 1;
                const int root = noteIndex(name.substr(0, rootLength));
                std::set<int> chord;
                // The suffix, prefixed with "T", looks up the chord's comma-separated steps. A
                // step counts from 1 at the root, so (root - 1 + step - 1) % 12 puts step 1 on the
                // root's own class, in the same form that pitchClass gives.
                for (const std::string& step : splitAt(chordIntervalKey("T" + name.substr(rootLength)), ","))
                    chord.insert((root - 1 + std::stoi(step) - 1) % 12);
                // Both sets are ordered, as std::includes needs. The first choice whose notes
                // cover every sounding note wins, even when the voicing leaves some of the chord's
                // notes out.
                if (std::includes(chord.begin(), chord.end(), sounding.begin(), sounding.end()))
                    return {q.choices[i], i + 1};
            }
            // No choice covers the voicing, so the answer is empty.
            return {};
        }
        if ((m = QRegularExpression(
                 QStringLiteral(R"(^\d+\. which interval from string (\d+), fret (\d+) up to string (\d+), fret (\d+)\?$)"))
                 .match(q.line))
                .hasMatch()) {
            // pitch rises by one per semitone across octaves, so the difference is the interval
            // even when the upper note lies in the next octave.
            const int semitones = pitch(m.captured(3).toInt(), m.captured(4).toInt()) -
                                  pitch(m.captured(1).toInt(), m.captured(2).toInt());
            // The choices are taken as the intervals of 1, 2, and so on semitones, in order. For
            // example, 7 semitones gives choices[6] and choice number 7; a difference outside the
            // list gives an empty text.
            return {q.choices.value(semitones - 1), semitones};
        }
        return {};
    }

    QString noteOf(int string, int fret) const
    {
        // Question strings count from 1, and adding firstSlot - 1 moves them onto the model's
        // slots. For example, with a firstSlot of 2, string 1 is slot 2.
        return QString::fromStdString(model_.noteAt(string + info_.firstSlot - 1, fret));
    }

private:
    // One less than the note index, the same form as the chord notes built in answer.
    int pitchClass(int string, int fret) const { return noteIndex(noteOf(string, fret).toStdString()) - 1; }
    // Octave times 12 plus pitch class: a number that grows by one per semitone all along the
    // neck.
    int pitch(int string, int fret) const
    {
        return model_.octaveAt(string + info_.firstSlot - 1, fret) * 12 + pitchClass(string, fret);
    }

    const FretboardTypeInfo& info_;
    FretboardModel model_;
};

// The quiz as an interactive program on the other end of a pipe: each line is read as soon as the
// quiz has written it, so a question held back in a buffer fails the test.
class Session {
public:
    // The process is started without waiting for it; the first readLine does the waiting instead.
    explicit Session(const QStringList& args) { process_.start(kBinary, QStringList{"quiz"} + args); }
    ~Session()
    {
        // Closing the input lets the quiz see its end and finish within the wait, instead of being
        // left running.
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }

    QString readLine()
    {
        // Waits until a whole line is there, at most 10 seconds per wait. A silent quiz gives a
        // placeholder line that fails the comparison instead of hanging the test.
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(10000))
                return QStringLiteral("<nothing came>");
        // chopped(1) drops only the final '\n'.
        return QString::fromUtf8(process_.readLine()).chopped(1);
    }
    Asked ask(int choices)
    {
        // Reads a question line and then exactly `choices` lines; for a drill without choices,
        // only the line is read.
        Asked q{readLine(), {}};
        for (int i = 0; i < choices; ++i)
            q.choices << readLine().section(QStringLiteral(") "), 1);
        return q;
    }
    void answer(const QString& text) { process_.write((text + "\n").toUtf8()); }
    // Ends the input only; the process keeps running until finish waits for it.
    void close() { process_.closeWriteChannel(); }
    int finish()
    {
        process_.waitForFinished(10000);
        return process_.exitCode();
    }

private:
    QProcess process_;
};

} // namespace

TEST(Quiz, NameNoteExample)
{
    // printf 'C\nC\nC\n' | fretlore quiz name-note --seed 7 --questions 3
    QProcess process;
    // The shell line above, run as a process: all three answers are written at once and the input
    // is closed before any output is read.
    process.start(kBinary, {"quiz", "name-note", "--seed", "7", "--questions", "3"});
    process.write("C\nC\nC\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 8) << lines.join(QLatin1Char('|')).toStdString(); // 3 x (question, verdict), score, ""
    const Player player(0);
    int cs = 0;
    for (int i = 0; i < 3; ++i) {
        const auto m = QRegularExpression(QStringLiteral(R"(^(\d)\. string ([1-6]), fret (\d+)\?$)"))
                           .match(lines[2 * i]);
        ASSERT_TRUE(m.hasMatch()) << lines[2 * i].toStdString();
        // Questions are numbered from 1.
        EXPECT_EQ(m.captured(1).toInt(), i + 1);
        EXPECT_LE(m.captured(3).toInt(), 12);
        const QString note = player.noteOf(m.captured(2).toInt(), m.captured(3).toInt());
        cs += note == QLatin1String("C");
        // A right answer prints "right"; a wrong one names the true note.
        EXPECT_EQ(lines[2 * i + 1], note == QLatin1String("C") ? QStringLiteral("right") : "wrong: " + note);
    }
    // The score counts the questions whose note was C.
    EXPECT_EQ(lines[6], QStringLiteral("score %1/3").arg(cs));

    // Answering each question with its true note, spelled letter first, scores 3/3. The run leans
    // toward its own misses, so only the first question is sure to be the same as above.
    const Player player2(0);
    // The same seed again, this time answered one question at a time.
    Session again({"name-note", "--seed", "7", "--questions", "3"});
    for (int i = 0; i < 3; ++i) {
        const Asked q = again.ask(0);
        if (i == 0) {
            EXPECT_EQ(q.line, lines[0]);
        }
        const QString note = player2.answer(q).first;
        // The quiz's notes put the sharp first, as in "#C". The answer spells it "C#" by swapping
        // the two characters, and a one-letter note is sent as it is.
        again.answer(note.size() == 2 ? QString(note[1]) + note[0] : note);
        EXPECT_EQ(again.readLine(), QStringLiteral("right"));
    }
    EXPECT_EQ(again.readLine(), QStringLiteral("score 3/3"));
}

TEST(Quiz, EveryDrillAnsweredRightExceptTheThird)
{
    struct Case {
        QStringList args;
        int board;
        int choices;
    };
    // Each case gives the drill's arguments, the board the Player uses, and how many numbered
    // choices each question prints.
    const std::vector<Case> cases = {
        {{"name-note", "--fretboard", "6"}, 6, 0},
        {{"find-note"}, 0, 0},
        {{"name-chord"}, 0, 4},
        {{"interval", "--frets", "3-7"}, 0, 12},
    };
    for (const Case& c : cases) {
        // Adds the arguments to every failure message of this case.
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Player player(c.board);
        Session quiz(c.args + QStringList{"--seed", "3", "--questions", "6"});
        for (int i = 1; i <= 6; ++i) {
            const Asked q = quiz.ask(c.choices);
            const auto [right, number] = player.answer(q);
            ASSERT_FALSE(right.isEmpty()) << q.line.toStdString();
            if (i == 3) {
                // Another choice, a note a semitone up, a fret a semitone down.
                QString wrong = c.choices ? QString::number(number % c.choices + 1) : QString();
                if (c.args[0] == QLatin1String("name-note"))
                    wrong = QString::fromStdString(std::string(pitch::sharpName(noteIndex(right.toStdString()) % 12 + 1)));
                if (c.args[0] == QLatin1String("find-note"))
                    wrong = QString::number(right.toInt() + (right.toInt() == 0 ? 1 : -1));
                quiz.answer(wrong);
                // The verdict names the right answer by its text, even in a drill with numbered
                // choices.
                EXPECT_EQ(quiz.readLine(), "wrong: " + right) << q.line.toStdString();
            } else {
                // Choices by number and by name in turn.
                quiz.answer(number && i % 2 ? QString::number(number) : right);
                EXPECT_EQ(quiz.readLine(), QStringLiteral("right")) << q.line.toStdString() << " " << right.toStdString();
            }
        }
        // Five right answers, with only the third wrong.
        EXPECT_EQ(quiz.readLine(), QStringLiteral("score 5/6"));
        EXPECT_EQ(quiz.finish(), 0);
    }
}

TEST(Quiz, NothingIsAskedBehindTheCapo)
{
    const Player player(0);
    // The capo at fret 5 together with frets 0-7 leaves only frets 5 to 7 to ask about.
    Session quiz({"name-note", "--capo", "5", "--frets", "0-7", "--seed", "2", "--questions", "8"});
    for (int i = 1; i <= 8; ++i) {
        const Asked q = quiz.ask(0);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(", fret (\\d+)\\?$")).match(q.line);
        ASSERT_TRUE(m.hasMatch()) << q.line.toStdString();
        EXPECT_GE(m.captured(1).toInt(), 5) << q.line.toStdString();
        EXPECT_LE(m.captured(1).toInt(), 7) << q.line.toStdString();
        quiz.answer(player.answer(q).first); // frets stay absolute: the note is the capo-less one
        EXPECT_EQ(quiz.readLine(), QStringLiteral("right"));
    }
    EXPECT_EQ(quiz.readLine(), QStringLiteral("score 8/8"));
}

TEST(Quiz, EndOfInputEndsWithTheScoreSoFar)
{
    // With "--questions 0" the quiz keeps asking until the input ends, as the second question
    // below shows.
    Session quiz({"name-note", "--seed", "1", "--questions", "0"});
    quiz.ask(0);
    quiz.answer(QStringLiteral("not a note"));
    EXPECT_TRUE(quiz.readLine().startsWith(QLatin1String("wrong: ")));
    EXPECT_TRUE(quiz.ask(0).line.startsWith(QLatin1String("2. string ")));
    quiz.close();
    // Only answered questions count: the second question was asked but never answered, so it is
    // not in the score.
    EXPECT_EQ(quiz.readLine(), QStringLiteral("score 0/1"));
    EXPECT_EQ(quiz.finish(), 0);
}

// An answer is one short line: the right note with a line of padding after it is no answer, and an
// input without line breaks ends after one wrong answer a question.
TEST(Quiz, ALineTooLongIsAWrongAnswer)
{
    Session quiz({"name-note", "--seed", "3", "--questions", "2"});
    const Player player(0);
    const Asked first = quiz.ask(0);
    // The right note followed by 2000 spaces on the same line.
    quiz.answer(player.answer(first).first + QString(2000, QLatin1Char(' ')));
    EXPECT_TRUE(quiz.readLine().startsWith(QLatin1String("wrong: "))) << "a padded answer";
    const Asked second = quiz.ask(0);
    quiz.answer(player.answer(second).first);
    EXPECT_EQ(quiz.readLine(), QStringLiteral("right")) << "the next line is read as the next answer";
    EXPECT_EQ(quiz.readLine(), QStringLiteral("score 1/2"));

    QProcess zeros;
    // /dev/zero gives input that never ends and never holds a line break.
    zeros.setStandardInputFile(QStringLiteral("/dev/zero"));
    zeros.start(kBinary, {"quiz", "name-note", "--seed", "3", "--questions", "3"});
    // The run must end on its own; the 60 seconds only bound a quiz that keeps reading.
    ASSERT_TRUE(zeros.waitForFinished(60000)) << "the quiz read without end";
    EXPECT_EQ(zeros.exitCode(), 0);
    // Each of the three questions takes one wrong answer from the endless input.
    EXPECT_TRUE(zeros.readAllStandardOutput().endsWith("score 0/3\n"));
}

TEST(Quiz, BadOptionsExitTwoWithOneLine)
{
    // The empty list names no drill at all.
    const std::vector<QStringList> cases = {
        {},
        {"name-scale"},
        {"name-note", "extra"},
        {"name-note", "--frets", "7-3"},
        {"name-note", "--frets", "0-25"},
        {"name-note", "--frets", "a-b"},
        {"name-note", "--frets", "5"},
        {"name-note", "--frets", "20-24", "--fretboard", "4"}, // the nylon neck ends at 19
        {"name-note", "--frets", "12-24", "--fretboard", "4"}, // frets past the neck are not cut silently
        {"name-note", "--questions", "-1"},
        {"name-note", "--questions", "10001"},
        {"name-note", "--seed", "4294967296"},
        {"name-note", "--seed", "7", "--seed", "8"},
        {"name-note", "--fretboard", "9"},
        {"name-note", "--tuning", "E,B,G"},
        {"name-note", "--tuning", "x,x,x,x,x,x,x"},
        {"name-chord", "--frets", "0-0"},
        {"name-note", "--capo", "13"},
        {"name-note", "--capo", "9", "--frets", "0-7"},
        {"name-chord", "--level", "ninths"},
        {"interval", "--frets", "5-5", "--tuning", "x,x,x,x,x,E,x"},
    };
    for (const QStringList& args : cases) {
        const auto run = test_support::runCommand(test_support::named("quiz"), args);
        // Each bad case must give exit status 2, nothing on standard output, and exactly one line
        // on standard error beginning "fretlore: ".
        EXPECT_EQ(run.status, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith(QLatin1String("fretlore: "))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    }
}
