/*
 * Tests the scale and scale-chords commands. scale prints three formulas (in scale degrees, in
 * chromatic degrees and in half steps), then the notes. After a "--" line it prints every scale
 * sharing those notes, each under its root, with roots separated by blank lines. scale-chords
 * prints a tab-separated table: a heading line of notes, then one line per chord type, with "*"
 * after each chord that fits. Bad command lines exit 2 with a single "fretlore: " error line, and
 * --help exits 0 with a usage line.
 */
#include "app/commands/scale_commands.h"

#include "command_run.h"

#include <gtest/gtest.h>

namespace fretlore {
namespace {

using test_support::CommandRun;

// Shorthands that run each command by name with the given arguments.
CommandRun scale(const QStringList& args) { return test_support::runCommand(test_support::named("scale"), args); }
CommandRun scaleChords(const QStringList& args) { return test_support::runCommand(test_support::named("scale-chords"), args); }

TEST(ScaleCommand, MajorOnC)
{
    const CommandRun r = scale({"Major (Ionian)", "C"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The output is compared exactly, wording and spacing included. The chromatic degrees are
    // running sums of the half steps starting from 1: 1, 1+2=3, 3+2=5, 5+1=6, and so on. A's two
    // names share one group with no blank line between them.
    EXPECT_EQ(r.out.toStdString(), "Formula in degrees of Major scale\n"
                                   "1,2,3,4,5,6,7\n"
                                   "Formula in degrees of Chromatic scale\n"
                                   "1,3,5,6,8,10,12\n"
                                   "Formula in  half-steps (frets)\n"
                                   "2,2,1,2,2,2,1\n"
                                   "Notes\n"
                                   "C,D,E,F,G,A,B\n"
                                   "--\n"
                                   "C\tMajor (Ionian)\n\n"
                                   "D\tDorian\n\n"
                                   "E\tPhrygian\n\n"
                                   "F\tLydian\n\n"
                                   "G\tMixolydian\n\n"
                                   "A\tAeolian (Natural minor)\n"
                                   "A\tEthiopian\n\n"
                                   "B\tLocrian\n");
}

TEST(ScaleCommand, WholeToneUnderEachOfItsSixNotes)
{
    const CommandRun r = scale({"Whole Tone", "C"});
    EXPECT_EQ(r.status, 0);
    // section takes everything after the first "--" line, which is the list of equivalent scales.
    const QString equivalents = r.out.section("--\n", 1);
    // Every note of the whole-tone scale is the root of a whole-tone scale, so the same name
    // appears under each of the six.
    EXPECT_EQ(equivalents.toStdString(), "C\tWhole Tone\n\nD\tWhole Tone\n\nE\tWhole Tone\n\n"
                                         "#F\tWhole Tone\n\n#G\tWhole Tone\n\nbB\tWhole Tone\n");
}

TEST(ScaleCommand, RootInEitherSpellingIsRespelledSharp)
{
    // The notes line keeps the spelling the program gives each degree, mixing sharps and flats.
    const CommandRun program = scale({"Dorian", "#A"});
    EXPECT_EQ(program.status, 0);
    EXPECT_TRUE(program.out.contains("\n#A,C,bD,#D,F,G,bA\n")) << program.out.toStdString();
    // A#, bB and Bb must give output byte-identical to #A.
    for (const char* root : {"A#", "bB", "Bb"})
        EXPECT_EQ(scale({"Dorian", root}).out, program.out) << root;
}

TEST(ScaleChordsCommand, MajorOnCMarksTheFits)
{
    const CommandRun r = scaleChords({"Major (Ionian)", "C"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The starred cells are the same fits that the ScaleChordsTable test checks for C major.
    EXPECT_EQ(r.out.toStdString(), "C\tD\tE\tF\tG\tA\tB\n"
                                   "Cmaj*\tDmaj\tEmaj\tFmaj*\tGmaj*\tAmaj\tBmaj\n"
                                   "Cmaj7*\tDmaj7\tEmaj7\tFmaj7*\tGmaj7\tAmaj7\tBmaj7\n"
                                   "Cadd9*\tDadd9\tEadd9\tFadd9*\tGadd9*\tAadd9\tBadd9\n"
                                   "Cm\tDm*\tEm*\tFm\tGm\tAm*\tBm\n"
                                   "Cm7\tDm7*\tEm7*\tFm7\tGm7\tAm7*\tBm7\n"
                                   "C7\tD7\tE7\tF7\tG7*\tA7\tB7\n"
                                   "Cdim\tDdim\tEdim\tFdim\tGdim\tAdim\tBdim*\n"
                                   "Cdim7\tDdim7\tEdim7\tFdim7\tGdim7\tAdim7\tBdim7\n"
                                   "Caug\tDaug\tEaug\tFaug\tGaug\tAaug\tBaug\n"
                                   "C5*\tD5*\tE5*\tF5*\tG5*\tA5*\tB5\n"
                                   "Csus2*\tDsus2*\tEsus2\tFsus2*\tGsus2*\tAsus2*\tBsus2\n"
                                   "Csus4*\tDsus4*\tEsus4*\tFsus4\tGsus4*\tAsus4*\tBsus4\n");
}

TEST(ScaleChordsCommand, ChromaticHasTwelveColumnsAndAllListsEveryType)
{
    // Chromatic on C with --all should give 64 lines of 12 cells.
    const CommandRun r = scaleChords({"Chromatic", "C", "--all"});
    EXPECT_EQ(r.status, 0);
    // SkipEmptyParts drops the empty piece after the final newline, so the count is lines of text
    // only.
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 64);
    // The heading line spells the chromatic notes with flats.
    EXPECT_EQ(lines[0].toStdString(), "C\tbD\tD\tbE\tE\tF\tbG\tG\tbA\tA\tbB\tB");
    for (const QString& line : lines)
        EXPECT_EQ(line.count('\t'), 11) << line.toStdString();
    // The last line is the last catalogue type, and in Chromatic it fits.
    EXPECT_EQ(lines[63].section('\t', 0, 0).toStdString(), "C9#5*");

    // The option may stand anywhere.
    EXPECT_EQ(scaleChords({"--all", "Chromatic", "C"}).out, r.out);
}

TEST(ScaleCommands, BadCommandLinesExitTwoWithOneErrorLine)
{
    // Covered here: the argument count, scale names matched by case ("dorian" fails), the note
    // names H and E# and lower-case c rejected, and scale refusing --all, which only scale-chords
    // takes.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{}, "expected NAME ROOT"},
        {{"Dorian"}, "expected NAME ROOT"},
        {{"Dorian", "C", "D"}, "expected NAME ROOT"},
        {{"dorian", "C"}, "unknown scale \"dorian\""},
        {{"Dorian", "H"}, "unknown note \"H\""},
        {{"Dorian", "E#"}, "unknown note \"E#\""},
        {{"Dorian", "c"}, "unknown note \"c\""},
        {{"Dorian", "C", "--all"}, "unknown option \"--all\""},
    };
    for (const auto& [args, message] : cases) {
        const CommandRun r = scale(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.out.toStdString(), "") << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(message)) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    // scale-chords also rejects an unknown option and an unknown scale with status 2.
    const CommandRun chords = scaleChords({"Dorian", "C", "--wide"});
    EXPECT_EQ(chords.status, 2);
    EXPECT_TRUE(chords.err.startsWith("fretlore: ")) << chords.err.toStdString();
    EXPECT_EQ(chords.out, "");
    EXPECT_EQ(scaleChords({"Nope", "C"}).status, 2);
}

TEST(ScaleCommands, HelpDescribesTheCommand)
{
    const CommandRun r = scale({"--help"});
    EXPECT_EQ(r.status, 0);
    // The scale help lists scale names, each indented by two spaces.
    EXPECT_TRUE(r.out.startsWith("usage: fretlore scale NAME ROOT [--names N]\n"));
    EXPECT_TRUE(r.out.contains("  Half / Whole Diminished\n"));
    const CommandRun c = scaleChords({"--help"});
    EXPECT_EQ(c.status, 0);
    EXPECT_TRUE(c.out.startsWith("usage: fretlore scale-chords NAME ROOT [--all] [--names N]\n"));
}

} // namespace
} // namespace fretlore
