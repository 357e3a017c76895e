/*
 * Runs the chord subcommands through test_support::runCommand and compares exit status, standard
 * output and standard error, either whole or by containment. Each successful run checked here
 * exits 0 with nothing on standard error. Each bad command line exits 2, with a message starting
 * "fretlore: " and nothing on standard output. fingers exits 1 when a voicing has no fingering.
 * Voicing lines end in a space, and voicings prints three tab-separated columns: kind, position
 * and frets.
 */
#include "app/commands/chord_commands.h"

#include "command_run.h"

#include <gtest/gtest.h>

#include <QString>

namespace fretlore {
namespace {

using Result = test_support::CommandRun;

// Forwards to runCommand, passing the command object that test_support::named builds from a
// subcommand name.
template <typename Command>
Result run(Command&& command, const QStringList& args)
{
    return test_support::runCommand(command, args);
}

TEST(GenerateCommand, PrintsTheRawLinesInOrder)
{
    const Result r = run(test_support::named("generate"), {"Tmaj", "C"});
    EXPECT_EQ(r.status, 0);
    // Six lines in generator order with duplicates kept, so the open C shape appears both first
    // and fifth.
    EXPECT_EQ(r.out, "x 3 2 0 1 0 \n8 10 10 9 8 8 \nx 3 5 5 5 3 \nx x 10 12 13 12 \nx 3 2 0 1 0 \nx x 5 5 5 8 \n");
    EXPECT_EQ(r.err, "");

    // "C#", "#C" and "Db" name the same root and must give identical output.
    EXPECT_EQ(run(test_support::named("generate"), {"Tmaj", "C#"}).out,
              run(test_support::named("generate"), {"Tmaj", "#C"}).out);
    EXPECT_EQ(run(test_support::named("generate"), {"Tmaj", "Db"}).out,
              run(test_support::named("generate"), {"Tmaj", "#C"}).out);
    // "bD" is accepted too, and its first line is the barre at fret 9.
    EXPECT_TRUE(run(test_support::named("generate"), {"Tmaj", "bD"}).out.startsWith("9 11 11 10 9 9 \n"));
}

TEST(VoicingsCommand, CMajorGrid)
{
    const Result r = run(test_support::named("voicings"), {"Tmaj", "C"});
    EXPECT_EQ(r.status, 0);
    // These are generate's voicings sorted by position 1, 3, 5, 8 and 10, with the repeated open
    // shape listed once: five lines instead of six.
    EXPECT_EQ(r.out, "open\t1st position\tx 3 2 0 1 0 \n"
                     "barre\t3rd position\tx 3 5 5 5 3 \n"
                     "barre\t5th position\tx x 5 5 5 8 \n"
                     "barre\t8th position\t8 10 10 9 8 8 \n"
                     "barre\t10th position\tx x 10 12 13 12 \n");
}

TEST(VoicingsCommand, ChordsPlusShowsTheStoredChart)
{
    const Result plus = run(test_support::named("voicings"), {"Tmaj", "C", "--plus"});
    EXPECT_EQ(plus.status, 0);
    // SkipEmptyParts drops the empty piece left after the final line feed.
    const QStringList lines = plus.out.split('\n', Qt::SkipEmptyParts);
    for (const char* line : {"open\t1st position\tx 3 2 0 1 0 ", "barre\t3rd position\tx 3 5 5 5 3 ",
                             "barre\t8th position\t8 10 10 9 8 8 "})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
    // The chart must add many voicings beyond the five generated ones.
    EXPECT_GT(lines.size(), 40);

    // Without a chart, "Chords +" shows what "Chords" shows.
    for (const QStringList& args : {QStringList{"T13b9", "E"}, QStringList{"Tsus4", "G"}})
        EXPECT_EQ(run(test_support::named("voicings"), args + QStringList{"--plus"}).out,
                  run(test_support::named("voicings"), args).out)
            << args.join(' ').toStdString();

    // The chart goes through the same adaptations: on the bass only the four low strings play.
    const Result bass = run(test_support::named("voicings"), {"Tmaj", "C", "--plus", "--fretboard", "6"});
    EXPECT_EQ(bass.status, 0);
    // With fretboard 6, every chart line must end with the top two strings muted.
    for (const QString& line : bass.out.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.endsWith(" x x ")) << line.toStdString();
}

TEST(ChartCommand, PrintsTheStoredChartWithLineFeeds)
{
    const Result r = run(test_support::named("chart"), {"Tmaj", "C"});
    EXPECT_EQ(r.status, 0);
    // The stored chart's CR LF line ends must come out as plain line feeds.
    EXPECT_TRUE(r.out.startsWith(" C\n ==\n Spelling: 1, 3, 5\n M\n")) << r.out.left(80).toStdString();
    EXPECT_TRUE(r.out.endsWith("\n \n"));
    EXPECT_FALSE(r.out.contains('\r'));
    EXPECT_EQ(r.err, "");
    // section('\n', 0, 0) is the first line, the title, with the root spelt "D#".
    EXPECT_EQ(run(test_support::named("chart"), {"Tmadd2add4", "D#"}).out.section('\n', 0, 0), " D#madd2add4");

    // An empty field and a chord type without charts print nothing.
    for (const QStringList& args : {QStringList{"Tsus4", "G"}, QStringList{"T13b9", "C"}}) {
        const Result empty = run(test_support::named("chart"), args);
        EXPECT_EQ(empty.status, 0);
        EXPECT_EQ(empty.out, "");
        EXPECT_EQ(empty.err, "");
    }
}

TEST(VoicingsCommand, TuningAndFretboardOptions)
{
    const Result dropD = run(test_support::named("voicings"), {"Tmaj", "C", "--tuning", "E,B,G,D,A,D,x"});
    EXPECT_EQ(dropD.status, 0);
    // The lowest string is tuned down to D, so the barre at fret 8 needs fret 10 on that string.
    EXPECT_TRUE(dropD.out.contains("barre\t8th position\t10 10 10 9 8 8 \n")) << dropD.out.toStdString();

    // The bass plays the top two strings muted, in its own default tuning.
    const Result bass = run(test_support::named("voicings"), {"Tmaj", "C", "--fretboard", "6"});
    EXPECT_EQ(bass.status, 0);
    // Even on the bass, the first line is an open voicing.
    EXPECT_TRUE(bass.out.startsWith("open\t")) << bass.out.toStdString();
    for (const QString& line : bass.out.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.endsWith(" x x ")) << line.toStdString();

    const Result seven = run(test_support::named("voicings"), {"Tmaj", "C", "--fretboard", "8"});
    // Fretboard 8 has a seventh string, whose token comes first; the open C shape follows
    // unchanged.
    EXPECT_TRUE(seven.out.contains("\t1 x 3 2 0 1 0 \n")) << seven.out.toStdString();
}

TEST(VoicingsCommand, FoundForTheTuningAndAboveTheCapo)
{
    struct Case {
        QStringList args;
        const char* line;
    };
    // Tuning rows are chosen by number, and each case needs only one matching line somewhere in
    // the output.
    const Case cases[] = {
        {{"Tmaj", "G", "--plus", "--tuning", "row:22"}, "open\topen strings\t0 0 0 0 0 0 \n"}, // Open G
        {{"Tsus4", "D", "--plus", "--tuning", "row:29"}, "0 0 0 0 0 0 \n"},                  // DadGad
        {{"Tmaj", "D", "--plus", "--tuning", "row:16"}, "0 0 0 2 3 2 \n"},                   // Drop D
        // The capo is the nut: the open C shape fingered above it, counted from it, frets absolute.
        {{"Tmaj", "D", "--plus", "--capo", "2"}, "open\t1st position\tx 5 4 2 3 2 \n"},
        {{"Tmaj", "D", "--capo", "2"}, "open\t1st position\tx 5 4 2 3 2 \n"},
        {{"Tmaj", "A", "--plus", "--capo", "2", "--tuning", "row:22"}, "open\topen strings\t2 2 2 2 2 2 \n"},
    };
    for (const Case& c : cases) {
        const Result r = run(test_support::named("voicings"), c.args);
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.line))) << c.args.join(' ').toStdString() << "\n"
                                                                 << r.out.toStdString();
    }
    // Nothing under the capo is ever fingered.
    const Result capo = run(test_support::named("voicings"), {"Tm7", "E", "--plus", "--capo", "5"});
    // The frets are the third column; with capo 5, each token must be x or at least 5, because
    // frets are absolute.
    for (const QString& line : capo.out.split('\n', Qt::SkipEmptyParts))
        for (const QString& token : line.section('\t', 2).split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(token == "x" || token.toInt() >= 5) << line.toStdString();
}

TEST(ChordCommands, BadCommandLines)
{
    struct Case {
        const char* command;
        QStringList args;
        const char* says;
    };
    // Each case pairs a subcommand and its arguments with text that must appear in the error
    // message.
    const Case cases[] = {
        {"generate", {"maj", "C"}, "unknown chord type \"maj\""},
        {"generate", {"Tmaj", "H"}, "unknown note \"H\""},
        {"generate", {"Tmaj"}, "expected KEY ROOT"},
        {"generate", {"Tmaj", "C", "--plus"}, "unknown option \"--plus\""},
        {"voicings", {"Tmaj", "C", "--tuning", "row:57"}, "bad tuning row \"57\""},
        {"voicings", {"Tmaj", "C", "--tuning", "E,B,G"}, "bad tuning \"E,B,G\""},
        {"voicings", {"Tmaj", "C", "--tuning"}, "--tuning needs a value"},
        {"voicings", {"Tmaj", "C", "--fretboard", "9"}, "bad fretboard type \"9\""},
        {"voicings", {"Tmaj", "C", "--capo", "13"}, "--capo takes a whole number 0 to 12, not \"13\""},
        {"voicings", {"Tmaj", "C", "--capo", "-1"}, "--capo"},
        {"octaves", {"--capo", "two"}, "--capo takes a whole number 0 to 12"},
        {"find-chord", {"x 3 2 0 1 0", "--capo", "20"}, "--capo takes a whole number 0 to 12"},
        {"voicings", {"Tmaj", "C", "--left"}, "unknown option \"--left\""},
        {"chart", {"maj", "C"}, "unknown chord type \"maj\""},
        {"chart", {"Tmaj", "H"}, "unknown note \"H\""},
        {"chart", {"Tmaj"}, "expected KEY ROOT"},
        {"fingers", {}, "LINE"},
        {"fingers", {"x 3 2 y 1 0"}, "bad voicing \"x 3 2 y 1 0\""},
        {"fingers", {"x 3 2 0 1 23"}, "bad voicing"},
        {"fingers", {"x 3 2 0 1 0", "--fretboard", "6"}, "plays string 1, which the Bass fretboard lacks"},
        {"fingers", {"x 3 2 0 1 0", "--capo", "2"}, "behind the capo at fret 2"},
        {"fingers", {"3 x 3 2 0 1 0", "--fretboard", "8", "--tuning", "E,B,G,D,A,E,x"}, "the tuning leaves out"},
    };
    for (const Case& c : cases) {
        const Result r = run(test_support::named(c.command), c.args);
        // Every bad command line exits 2 with nothing on standard output, whichever subcommand
        // rejects it.
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
}

TEST(FingersCommand, FingersThenBarres)
{
    struct Case {
        QStringList args;
        const char* out;
    };
    // The first line gives a finger per string (0 open, x muted), then one "barre FRET FROM-TO"
    // line per barre, with strings numbered from 6 (lowest) to 1. For "x 3 5 5 5 3", fret 3 spans
    // strings 5-1 and fret 5 spans strings 4-2.
    const Case cases[] = {
        {{"x 3 2 0 1 0"}, "x 3 2 0 1 0\n"},
        {{"1 3 3 2 1 1"}, "1 3 4 2 1 1\nbarre 1 6-1\n"},
        {{"x 3 5 5 5 3"}, "x 1 3 3 3 1\nbarre 3 5-1\nbarre 5 4-2\n"},
        {{"x x 5 5 5 7"}, "x x 1 1 1 4\nbarre 5 4-2\n"},
        // A capo chart: the open C shape above a capo at 2, the barre at its absolute fret.
        {{"x 5 4 2 3 2", "--capo", "2"}, "x 3 2 0 1 0\n"},
        {{"x 4 6 6 6 4", "--capo", "1"}, "x 1 3 3 3 1\nbarre 4 5-1\nbarre 6 4-2\n"},
        // The neck's strings: four on the bass, seven on the seven-string neck.
        {{"x 3 2 0 x x", "--fretboard", "6"}, "x 3 2 0\n"},
        {{"x 3 2 0 1 0", "--fretboard", "8"}, "x x 3 2 0 1 0\n"},
    };
    for (const Case& c : cases) {
        const Result r = run(test_support::named("fingers"), c.args);
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out, QString::fromLatin1(c.out)) << c.args.join(' ').toStdString();
    }
    const Result none = run(test_support::named("fingers"), {"6 8 x 7 8 6"});
    // A voicing with no fingering is not a usage error, so the status is 1, not 2.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "fretlore: no four-finger fingering\n");
}

// A tuning's strings that the chosen fretboard lacks take no part in the voicings found for it.
TEST(VoicingsCommand, FoundOnlyOnTheStringsTheNeckHas)
{
    struct Case {
        QStringList args;
        int tokens;
    };
    // Each line must hold exactly the given number of fret tokens, however many strings the tuning
    // lists.
    const Case cases[] = {
        {{"--fretboard", "0", "--tuning", "E,B,G,D,A,E,B"}, 6}, // seven-string tuning, six-string neck
        {{"--fretboard", "6", "--tuning", "x,x,F,C,G,D,A"}, 6}, // five-string bass tuning, four-string bass
        {{"--tuning", "row:12"}, 6}, // a five-string bass tuning on the guitar
    };
    for (const Case& c : cases) {
        const Result r = run(test_support::named("voicings"), QStringList{"Tmaj", "C", "--plus"} + c.args);
        EXPECT_EQ(r.status, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        EXPECT_FALSE(lines.isEmpty()) << c.args.join(' ').toStdString();
        for (const QString& line : lines)
            EXPECT_EQ(line.section('\t', 2).split(' ', Qt::SkipEmptyParts).size(), c.tokens) << line.toStdString();
    }
}

TEST(ChordCommands, HelpListsTheKeys)
{
    // --help exits 0, and " Tm7/6 " stands for one of the chord keys it lists.
    const Result r = run(test_support::named("voicings"), {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("usage: fretlore voicings KEY ROOT"));
    EXPECT_TRUE(r.out.contains(" Tm7/6 "));
}

} // namespace
} // namespace fretlore
