/*
 * Runs the chord-name, find-chord and find-scale commands in-process through
 * test_support::runCommand. Good input must exit 0 and print exactly the expected text. Bad input
 * must exit 2 with nothing on stdout and a single "fretlore: " line on stderr. Each Case pairs a
 * command and its arguments with either the whole expected stdout or a fragment of the expected
 * error.
 */
#include "command_run.h"

#include <gtest/gtest.h>

#include <QString>

namespace fretlore {
namespace {

using test_support::named;
using test_support::runCommand;

// In the first test, out is the complete stdout. In the second, it is a substring that the error
// line must contain.
struct Case {
    const char* command;
    QStringList args;
    const char* out;
};

TEST(FinderCommands, NamesAsTheWindowShowsThem)
{
    // chord-name prints only the first match, written with its type key ("Tmaj"), and "no chord"
    // when nothing matches. With --all it prints every match with the root spelled out, and
    // nothing at all when nothing matches. find-chord prints one "string<TAB>name" line for each
    // string whose root names a chord. For example, open C gives the 5th and 2nd strings, the ones
    // holding C.
    const Case cases[] = {
        {"chord-name", {"C,E,G", "C"}, "Tmaj\n"},
        {"chord-name", {"C,D,G", "C"}, "Tadd2 (no3rd)\n"},
        {"chord-name", {"C,D,G", "C", "--all"}, "Cadd2 (no3rd)\nCadd9 (no3rd)\nCsus2\n"},
        {"chord-name", {"C,E,G,A", "A", "--all"}, "Am7\nA7#9 (no3rd)\n"},
        {"chord-name", {"C,E", "C"}, "no chord\n"},
        {"chord-name", {"C,E", "C", "--all"}, ""},
        // The root is written in as given, in the program's spelling.
        {"chord-name", {"Gb,A,C,E", "Gb", "--all"}, "bGm7b5\nbG7b5#9 (no3rd)\n"},
        {"chord-name", {"F#,A,C,E", "F#", "--all"}, "#Fm7b5\n#F7b5#9 (no3rd)\n"},
        {"find-chord", {"x 3 2 0 1 0 "}, "5\tCmaj\n2\tCmaj\n"},
        {"find-chord", {"x x 0 2 3 1"}, "4\tDm\n2\tDm\n1\tFadd6 (no5th)\n"},
        // Unquoted tokens are one fingering.
        {"find-chord", {"x", "x", "0", "2", "3", "1"}, "4\tDm\n2\tDm\n1\tFadd6 (no5th)\n"},
        {"find-chord", {"x 3 2 0 x x", "--fretboard", "6"}, "3\tCmaj\n"},
        {"find-chord", {"0 x 0 2 3 1", "--tuning", "E,B,G,D,A,D,x"}, "6\tDm\n4\tDm\n2\tDm\n1\tFadd6 (no5th)\n"},
        {"find-chord", {"x x x x x 3"}, ""},
        {"find-scale",
         {"C,D,E,F,G,A,B"},
         "C\tMajor (Ionian)\nD\tDorian\nE\tPhrygian\nF\tLydian\nG\tMixolydian\nA\tAeolian (Natural minor)\n"
         "A\tEthiopian\nB\tLocrian\n"},
        {"find-scale",
         {"C,D,E,G,A"},
         "C\tMajor Pentatonic\nC\tMongolian\nD\tEgyptian\nG\tChinese\nA\tminor Pentatonic\n"},
        {"find-scale", {"A,C,D,Eb,E,G"}, "C\tMajor Blues Scale\nA\tBlues Scale\n"},
        // Columns in pitch order from C, whatever the order of the notes.
        {"find-scale",
         {"#F,#G,#A,B,#C,#D,F"},
         "#C bD\tMixolydian\n#D bE\tAeolian (Natural minor)\n#D bE\tEthiopian\nF\tLocrian\n#F bG\tMajor (Ionian)\n"
         "#G bA\tDorian\n#A bB\tPhrygian\nB\tLydian\n"},
        {"find-scale", {"C,E,G"}, ""},
    };
    // Failure messages repeat the command line so that a failing row can be found.
    for (const Case& c : cases) {
        const auto r = runCommand(named(c.command), c.args);
        EXPECT_EQ(r.status, 0) << c.command << " " << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << c.command << " " << c.args.join(' ').toStdString();
    }
}

TEST(FinderCommands, BadInputIsOneLineAndStatusTwo)
{
    // Covered here: an unknown note in the list, an unknown root, a missing root, a letter o for a
    // zero, eight tokens, fret 25, a fret on the bass's absent slot 1, an unknown fretboard type 9
    // and a three-note tuning.
    const Case cases[] = {
        {"chord-name", {"C,H,G", "C"}, "bad note list"},
        {"chord-name", {"C,E,G", "H"}, "unknown note"},
        {"chord-name", {"C,E,G"}, "argument"},
        {"find-chord", {"x 3 2 o 1 0"}, "bad fingering"},
        {"find-chord", {"x 3 2 0 1 0 0 0"}, "too many strings"},
        {"find-chord", {"x 3 2 0 1 25"}, "beyond the 24th"},
        {"find-chord", {"x 3 2 0 1 0", "--fretboard", "6"}, "slot 1"},
        {"find-chord", {"x 3 2 0 1 0", "--fretboard", "9"}, "fretboard type"},
        {"find-chord", {"x 3 2 0 1 0", "--tuning", "E,B,G"}, "bad tuning"},
        {"find-scale", {"C,,Q"}, "bad note list"},
    };
    for (const Case& c : cases) {
        const auto r = runCommand(named(c.command), c.args);
        EXPECT_EQ(r.status, 2) << c.command << " " << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out, "") << c.command;
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.out))) << r.err.toStdString();
        // Exactly one newline means the error is a single line, with no usage text or trace after
        // it.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

} // namespace
} // namespace fretlore
