#include "app/commands/chord_commands.h"

#include "command_run.h"

#include <gtest/gtest.h>

#include <QString>

namespace fretlore {
namespace {

using Result = test_support::CommandRun;

template <typename Command>
Result run(Command&& command, const QStringList& args)
{
    return test_support::runCommand(command, args);
}

TEST(GenerateCommand, PrintsTheRawLinesInOrder)
{
    const Result r = run(test_support::named("generate"), {"Tmaj", "C"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "x 3 2 0 1 0 \n8 10 10 9 8 8 \nx 3 5 5 5 3 \nx x 10 12 13 12 \nx 3 2 0 1 0 \nx x 5 5 5 8 \n");
    EXPECT_EQ(r.err, "");

    EXPECT_EQ(run(test_support::named("generate"), {"Tmaj", "C#"}).out, run(test_support::named("generate"), {"Tmaj", "#C"}).out);
    EXPECT_EQ(run(test_support::named("generate"), {"Tmaj", "Db"}).out, run(test_support::named("generate"), {"Tmaj", "#C"}).out);
    EXPECT_TRUE(run(test_support::named("generate"), {"Tmaj", "bD"}).out.startsWith("9 11 11 10 9 9 \n"));
}

TEST(VoicingsCommand, CMajorGrid)
{
    const Result r = run(test_support::named("voicings"), {"Tmaj", "C"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "open\t1st position\tx 3 2 0 1 0 \n"
                     "barre\t3rd position\tx 3 5 5 5 3 \n"
                     "barre\t5th position\tx x 5 5 5 8 \n"
                     "barre\t8th position\t8 10 10 9 8 8 \n"
                     "barre\t10th position\tx x 10 12 13 12 \n");
    // Without charts "Chords +" shows the generated voicings.
    EXPECT_EQ(run(test_support::named("voicings"), {"--plus", "Tmaj", "C"}).out, r.out);
}

TEST(VoicingsCommand, TuningAndFretboardOptions)
{
    const Result dropD = run(test_support::named("voicings"), {"Tmaj", "C", "--tuning", "E,B,G,D,A,D,x"});
    EXPECT_EQ(dropD.status, 0);
    EXPECT_TRUE(dropD.out.contains("barre\t8th position\t10 10 10 9 8 8 \n")) << dropD.out.toStdString();

    // The bass plays the top two strings muted, in its own default tuning.
    const Result bass = run(test_support::named("voicings"), {"Tmaj", "C", "--fretboard", "6"});
    EXPECT_EQ(bass.status, 0);
    EXPECT_TRUE(bass.out.startsWith("open\t")) << bass.out.toStdString();
    for (const QString& line : bass.out.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.endsWith(" x x ")) << line.toStdString();

    const Result seven = run(test_support::named("voicings"), {"Tmaj", "C", "--fretboard", "8"});
    EXPECT_TRUE(seven.out.contains("\t1 x 3 2 0 1 0 \n")) << seven.out.toStdString();
}

TEST(ChordCommands, BadCommandLines)
{
    struct Case {
        const char* command;
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {"generate", {"maj", "C"}, "unknown chord type \"maj\""},
        {"generate", {"Tmaj", "H"}, "unknown note \"H\""},
        {"generate", {"Tmaj"}, "expected KEY ROOT"},
        {"generate", {"Tmaj", "C", "--plus"}, "unknown option \"--plus\""},
        {"voicings", {"Tmaj", "C", "--tuning", "row:57"}, "bad tuning row \"57\""},
        {"voicings", {"Tmaj", "C", "--tuning", "E,B,G"}, "bad tuning \"E,B,G\""},
        {"voicings", {"Tmaj", "C", "--tuning"}, "--tuning needs a value"},
        {"voicings", {"Tmaj", "C", "--fretboard", "9"}, "bad fretboard type \"9\""},
        {"voicings", {"Tmaj", "C", "--left"}, "unknown option \"--left\""},
    };
    for (const Case& c : cases) {
        const Result r = run(test_support::named(c.command), c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
}

TEST(ChordCommands, HelpListsTheKeys)
{
    const Result r = run(test_support::named("voicings"), {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("usage: fretlore voicings KEY ROOT"));
    EXPECT_TRUE(r.out.contains(" Tm7/6 "));
}

} // namespace
} // namespace fretlore
