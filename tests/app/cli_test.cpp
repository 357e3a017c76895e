/*
 * Runs the command line in-process through cli::dispatch, by way of test_support::runCommand, and
 * checks exit status, standard output and standard error. It covers the pitch commands, spell over
 * every formula in the chord and scale catalogues, command lines that must be refused, and the
 * help and version text. runCli takes the words after the program name and returns a CommandRun
 * whose status, out and err each case inspects.
 */
#include "app/cli.h"
#include "music/chords.h"
#include "music/scales.h"
#include "support/qt_text.h"

#include "command_run.h"

#include <gtest/gtest.h>

namespace fretlore {
namespace {

using CliRun = test_support::CommandRun;

CliRun runCli(const QStringList& args) { return test_support::runCommand(cli::dispatch, args); }

TEST(Cli, PitchCommands)
{
    struct Case {
        QStringList args;
        QString out;
    };
    // Accidentals are written before the letter, so Bb spelled from 1,b3,5 comes out as #A,bD,F.
    // key accepts both bB and Bb, and both #A and A#, with the same answer. steps gives the
    // semitone gaps 4, 3 and then 5 from G back up to C.
    const Case cases[] = {
        {{"spell", "1,3,(5),b7", "G"}, "G,B,D,F\n"},
        {{"spell", "1,b3,5", "Bb"}, "#A,bD,F\n"},
        {{"key", "bB,D,F", "#A"}, "1,5,8,\n"},
        {{"key", "Bb,D,F", "A#"}, "1,5,8,\n"},
        {{"key", "D", "C"}, "3,\n"},
        {{"steps", "C,E,G", "C"}, "4,3,5,\n1,3,5,1\n"},
        {{"octaves", "--tuning", "E,C,G,C,G,C,x"},
         "4444444455555555555566666\n4444444444445555555555556\n3333344444444444455555555\n"
         "3333333333334444444444445\n2222233333333333344444444\n2222222222223333333333334\n-------------------------"
         "\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
    }
}

TEST(Cli, SpellTakesEveryFormulaOfTheCataloguesAndRefusesWhatIsNoDegree)
{
    QStringList formulas;
    for (const ChordType& type : chordTypes())
        formulas << toQString(type.formula);
    for (const ScaleEntry& scale : scaleFormulaTable())
        formulas << toQString(scale.formula);
    for (const QString& formula : formulas) {
        const CliRun r = runCli({"spell", formula, "E"});
        EXPECT_EQ(r.status, 0) << formula.toStdString() << ": " << r.err.toStdString();
        EXPECT_FALSE(r.out.trimmed().isEmpty()) << formula.toStdString();
    }
    // A degree the spelling table lacks is skipped; a token that is no degree is a bad command line.
    EXPECT_EQ(runCli({"spell", "1,b1,3", "C"}).out, "C,E\n");
    // Each of these, including an empty formula, a bare accidental, zero, an empty entry and a
    // semicolon, exits 2 and prints nothing. b1 above is different: it is a degree form the table
    // lacks, so it is only dropped.
    for (const char* formula : {"zz", "", "99", "1,3,x", "0", "b", "1,,3;5"}) {
        const CliRun r = runCli({"spell", formula, "C"});
        EXPECT_EQ(r.status, 2) << formula;
        EXPECT_TRUE(r.out.isEmpty()) << formula;
    }
}

TEST(Cli, BadInputIsOneLineAndExitTwo)
{
    // Each case trips a different check: a bad root or note name, a missing argument, a tuning too
    // short or holding a bad note, an unknown command or option, or a progression option out of
    // range. The last case refuses --transpose and --key together.
    const QStringList cases[] = {
        {"spell", "1,3,5", "H"},
        {"key", "C,Q", "C"},
        {"steps", "C"},
        {"octaves", "--tuning", "E,B,G"},
        {"octaves", "--tuning", "E,B,G,D,A,E,Z"},
        {"nonsense"},
        {"spell", "--bogus", "1", "C"},
        {"positions", "Major (Ionian)", "G", "--system", "5nps"},
        {"positions", "Major (Ionian)", "G", "--position", "9"},
        {"progression", "C | Am Xq7 | G"},
        {"progression", "C G", "--family", "drop5"},
        {"progression", "C G", "--strings", "1-9"},
        {"progression", "C G", "--capo", "13"},
        {"progression", "C G", "--key", "H"},
        {"progression", "C G", "--tempo", "300"},
        {"progression", "C G", "--metre", "5/4"},
        {"progression", "C G", "--transpose", "2", "--key", "D"},
    };
    for (const auto& args : cases) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST(Cli, HelpAndVersion)
{
    const QString help = runCli({"--help"}).out;
    EXPECT_TRUE(help.contains("octaves"));
    EXPECT_TRUE(help.contains("fretlore --version")) << help.toStdString();
    // Help for a single command starts with its own usage line rather than the general help.
    EXPECT_TRUE(runCli({"--version"}).out.startsWith("fretlore "));
    EXPECT_TRUE(runCli({"spell", "--help"}).out.startsWith("usage: fretlore spell"));
}

} // namespace
} // namespace fretlore
