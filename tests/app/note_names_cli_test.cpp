// --names on the commands that print and read notes.

#include "app/cli.h"

#include "command_run.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

// Runs the command dispatcher through the shared runCommand helper and returns its exit status,
// standard output and standard error for the checks below.
test_support::CommandRun runCli(const QStringList& args) { return test_support::runCommand(cli::dispatch, args); }

TEST(NamesOption, CommandsWriteAndReadNotesInTheNamingGiven)
{
    struct Case {
        QStringList args;
        QString out;
    };
    // Each case gives the arguments and the whole expected standard output; a null out, as in the
    // last case, means only the exit status is checked in the loop.
    const Case cases[] = {
        {{"spell", "1,3,5,b7", "bB", "--names", "key"}, "Bb,D,F,Ab\n"},
        {{"spell", "1,3,5,b7", "bB", "--names", "letter"}, "A#,D,F,Ab\n"},
        {{"spell", "1,3,5", "H", "--names=german"}, "H,Dis,Fis\n"},
        {{"spell", "1,3,5", "B", "--names=german"}, "B,D,F\n"},
        {{"spell", "1,b3,5", "fis", "--names", "german"}, "Fis,A,Cis\n"},
        {{"spell", "1,3,5", "Sol", "--names", "solfege"}, "Sol,Si,Re\n"},
        // German B is B flat on input too.
        {{"key", "B,D,F", "B", "--names", "german"}, "1,5,8,\n"},
        {{"chord-name", "B,D,F,As", "B", "--all", "--names", "german"}, "B7\n"},
        {{"chord-name", "Bb,D,F,Ab", "A#", "--all", "--names", "key"}, "Bb7\n"},
        {{"chord-name", "Bb,D,F,Ab", "A#", "--names", "key"}, "T7\n"},
        {{"generate", "Tmaj", "Sib", "--names", "solfege"}, QString()}, // checked below: same as #A
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.args);
        // The joined arguments name the failing case, and the error output is shown along with
        // them.
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        if (!c.out.isNull()) {
            EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
        }
    }
    // This is the check for the null-output case: Sib read in solfege must generate exactly what
    // #A generates with no --names option.
    EXPECT_EQ(runCli({"generate", "Tmaj", "Sib", "--names", "solfege"}).out, runCli({"generate", "Tmaj", "#A"}).out);
    // Every string's root, written in.
    const QString found = runCli({"find-chord", "x", "1", "3", "3", "3", "1", "--names", "key"}).out;
    // The line for string 5 must give the root in key naming, and no sharp may appear anywhere in
    // the output.
    EXPECT_TRUE(found.contains("5\tBbmaj\n")) << found.toStdString();
    EXPECT_FALSE(found.contains('#')) << found.toStdString();

    // The notes row of the formula panel and the equivalent scales' roots, by key.
    const QStringList scale = runCli({"scale", "Major (Ionian)", "F", "--names", "key"}).out.split('\n');
    ASSERT_GT(scale.size(), 9);
    EXPECT_EQ(scale[7], "F,G,A,Bb,C,D,E");
    EXPECT_TRUE(scale.contains("Bb\tLydian")) << scale.join('|').toStdString();
    // Only the first line is compared: the scale's notes, separated by tabs, with the fourth
    // spelled in key naming.
    EXPECT_EQ(runCli({"scale-chords", "Major (Ionian)", "F", "--names", "key"}).out.section('\n', 0, 0),
              "F\tG\tA\tBb\tC\tD\tE");
    EXPECT_TRUE(runCli({"tunings", "--names", "german"}).out.contains("\tE,A,D,G,H,E\n"));
    const QString scales = runCli({"find-scale", "D,E,Fis,G,A,H,Cis", "--names", "german"}).out;
    EXPECT_TRUE(scales.contains("Cis Des\t")) << scales.toStdString();
}

// Runs the built program as a separate process, so the quiz reads its answers from real standard
// input.
TEST(NamesOption, TheQuizAsksAndAnswersInTheNaming)
{
    // Asked in solfege, and answered so: the expected answer comes back in it.
    QProcess quiz;
    quiz.start(QStringLiteral(FRETLORE_BINARY_DIR "/fretlore"),
               {"quiz", "find-note", "--seed", "3", "--questions", "1", "--names", "solfege"});
    ASSERT_TRUE(quiz.waitForStarted());
    quiz.write("99\n");
    // Closing the write channel ends the input, so the quiz gets no further answers after this
    // one.
    quiz.closeWriteChannel();
    ASSERT_TRUE(quiz.waitForFinished(20000));
    const QString out = QString::fromUtf8(quiz.readAllStandardOutput());
    // Only the first question line is matched: a solfege name with an optional sharp or flat, then
    // a string number.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^1\. find (Do|Re|Mi|Fa|Sol|La|Si)[#b]? on string \d)"))
                    .match(out)
                    .hasMatch())
        << out.toStdString();

    QProcess named;
    named.start(QStringLiteral(FRETLORE_BINARY_DIR "/fretlore"),
                {"quiz", "name-note", "--seed", "3", "--questions", "1", "--names", "german"});
    ASSERT_TRUE(named.waitForStarted());
    named.write("nonsense\n");
    named.closeWriteChannel();
    ASSERT_TRUE(named.waitForFinished(20000));
    // The second line of output holds the verdict on the nonsense answer, which must name the
    // expected note in German.
    const QString verdict = QString::fromUtf8(named.readAllStandardOutput()).section('\n', 1, 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^wrong: ([CDEFGAH](is|es|s)?|B)$)")).match(verdict).hasMatch())
        << verdict.toStdString();
}

TEST(NamesOption, AnUnknownNamingOrANameOutsideItIsABadCommandLine)
{
    // The cases are an unknown naming, a sharp name under german, a letter name under solfege, and
    // an H in a tuning read in the default naming.
    for (const QStringList& args : {QStringList{"spell", "1,3,5", "C", "--names", "dutch"},
                                    QStringList{"spell", "1,3,5", "#F", "--names", "german"},
                                    QStringList{"key", "C,E,G", "C", "--names", "solfege"},
                                    QStringList{"octaves", "--tuning", "E,H,G,D,A,E,x"}}) {
        const auto r = runCli(args);
        // A bad command line gives status 2, writes nothing to standard output, and gives exactly
        // one error line prefixed with the program name.
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1);
    }
    // The same tuning is accepted under german, so the earlier failure comes only from the naming
    // used to read it.
    EXPECT_EQ(runCli({"octaves", "--tuning", "E,H,G,D,A,E,x", "--names", "german"}).status, 0);
}

} // namespace
} // namespace fretlore
