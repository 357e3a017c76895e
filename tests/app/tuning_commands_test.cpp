// The tuning catalogue on the command line: the tunings listing and row:N wherever a tuning is taken.

#include "app/cli.h"

#include "command_run.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

using test_support::CommandRun;

CommandRun runCli(const QStringList& args) { return test_support::runCommand(cli::dispatch, args); }

TEST(TuningCommands, ListsTheCatalogueOrTheRunOfAFretboard)
{
    const CommandRun all = runCli({"tunings"});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    const QStringList lines = all.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 57);
    EXPECT_EQ(lines[0], "0\t7 String Standard\tguitar 7\tB,E,A,D,G,B,E");
    EXPECT_EQ(lines[6], "6\tBass 4 Standard\tbass 4\tE,A,D,G") << "the category's trailing blank is dropped";
    EXPECT_EQ(lines[15], "15\tMorvane (half down)\tdrop\tbE,bA,bD,bG,bB,bE");
    EXPECT_EQ(lines[56], "56\tBass 6 (fourths)\tbass 6\tE,A,D,G,C,F");

    struct Case {
        const char* fretboard;
        int first;
        int count;
    };
    const Case cases[] = {{"0", 14, 43}, {"5", 14, 43}, {"6", 6, 4}, {"7", 10, 4}, {"8", 0, 6}};
    for (const Case& c : cases) {
        const CommandRun r = runCli({"tunings", "--fretboard", c.fretboard});
        const QStringList rows = r.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), c.count) << c.fretboard;
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(rows[i], lines[c.first + i]) << c.fretboard;
    }
}

// A row number gives exactly what its tuning string gives.
TEST(TuningCommands, RowNumbersStandForTheirTuningStrings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString byRow = dir.filePath("row.png");
    const QString byString = dir.filePath("string.png");
    struct Case {
        QStringList withRow;
        QStringList withString;
    };
    const Case cases[] = {
        {{"octaves", "--tuning", "row:16"}, {"octaves", "--tuning", "E,B,G,D,A,D,x"}},
        {{"voicings", "Tmaj", "C", "--tuning", "row:16"}, {"voicings", "Tmaj", "C", "--tuning", "E,B,G,D,A,D,x"}},
        {{"voicings", "Tm7", "A", "--fretboard", "7", "--tuning=row:11"},
         {"voicings", "Tm7", "A", "--fretboard", "7", "--tuning", "x,x,C,G,D,A,E"}},
        {{"render", "--voicing", "0 2 2 1 0 0", "--style", "notes", "--tuning", "row:16", "-o", byRow},
         {"render", "--voicing", "0 2 2 1 0 0", "--style", "notes", "--tuning", "E,B,G,D,A,D,x", "-o", byString}},
    };
    for (const Case& c : cases) {
        const CommandRun a = runCli(c.withRow);
        const CommandRun b = runCli(c.withString);
        EXPECT_EQ(a.status, 0) << a.err.toStdString();
        EXPECT_EQ(a.out, b.out) << c.withRow.join(' ').toStdString();
    }
    // Drop D: the low string is D an octave below the D string.
    EXPECT_TRUE(runCli({"octaves", "--tuning", "row:16"})
                    .out.contains("1111111111222222222222333\n-------------------------\n"));
    QFile a(byRow), b(byString);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(TuningCommands, BadRowsAndFretboardsAreOneLineAndExitTwo)
{
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        {{"octaves", "--tuning", "row:57"}, "bad tuning row \"57\""},
        {{"octaves", "--tuning", "row:-1"}, "bad tuning row \"-1\""},
        {{"octaves", "--tuning", "row:"}, "bad tuning row \"\""},
        {{"voicings", "Tmaj", "C", "--tuning", "row:1x"}, "bad tuning row \"1x\""},
        {{"render", "--tuning", "row:99999999999999999999", "-o", "x.png"}, "row 0 to 56"},
        {{"tunings", "--fretboard", "9"}, "bad fretboard type \"9\""},
        {{"tunings", "extra"}, ""},
    };
    for (const Case& c : cases) {
        const CommandRun r = runCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

} // namespace
} // namespace fretlore
