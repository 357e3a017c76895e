// The tuning catalogue on the command line: the tunings listing and row:N wherever a tuning is taken.

#include "app/cli.h"

#include "command_run.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

using test_support::CommandRun;

// Runs the command line inside this process through cli::dispatch, so the tuning list held in
// memory carries over from one call to the next. The tests that need a fresh program for each run
// use runFretlore instead.
CommandRun runCli(const QStringList& args) { return test_support::runCommand(cli::dispatch, args); }

// Exit code and both captured output streams of a separate fretlore process, as runFretlore
// returns them.
struct ProcessRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// The full listing has one row per catalogue tuning, tab-separated as row, name, category and
// notes. The notes run from the lowest string up, and a sharp is written in front of its letter.
TEST(TuningCommands, ListsTheCatalogueOrTheRunOfAFretboard)
{
    const CommandRun all = runCli({"tunings"});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    const QStringList lines = all.out.split('\n', Qt::SkipEmptyParts);
    // 57 rows, numbered 0 to 56; the out-of-range message in the bad-row test names the same
    // range.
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
    // Each case gives a fretboard type, the first row of its run and the run's length. Types 0 and
    // 5 both give rows 14 to 56 (43 rows), 6 gives rows 6 to 9, 7 gives rows 10 to 13 and 8 gives
    // rows 0 to 5. A filtered listing keeps the row numbers of the full one, so row i of the run
    // must equal lines[first + i].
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
    // The two render cases write their pictures into this folder, under different names, so that
    // the files can be compared after the loop.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString byRow = dir.filePath("row.png");
    const QString byString = dir.filePath("string.png");
    struct Case {
        QStringList withRow;
        QStringList withString;
    };
    // A tuning string lists the strings from the highest down, with x for an unused string. Row 16
    // is the same as E,B,G,D,A,D,x. Row 11 on fretboard 7 is the same as x,x,C,G,D,A,E, and is
    // given in the --tuning=VALUE form to cover that spelling too.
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
        // For render this compares only the printed output; the two pictures are compared byte for
        // byte below.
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
    // The cases are a row one past the last, a negative row, an empty row, a row with trailing
    // letters and a row too large for any integer, which still gets the range message. A fretboard
    // type with no tunings and a stray argument follow. An empty expected message makes the
    // contains check always pass, so only the prefix and the single line are tested there.
    const Case cases[] = {
        {{"octaves", "--tuning", "row:57"}, "bad tuning row \"57\""},
        {{"octaves", "--tuning", "row:-1"}, "bad tuning row \"-1\""},
        {{"octaves", "--tuning", "row:"}, "bad tuning row \"\""},
        {{"voicings", "Tmaj", "C", "--tuning", "row:1x"}, "bad tuning row \"1x\""},
        {{"render", "--tuning", "row:99999999999999999999", "-o", "x.png"}, "row 0 to 56"},
        {{"tunings", "--fretboard", "9"}, "bad fretboard type \"9\""},
        {{"tunings", "extra"}, ""},
    };
    // Every bad row or fretboard exits 2, prints nothing on standard output and writes exactly one
    // line to standard error, beginning with "fretlore: ".
    for (const Case& c : cases) {
        const CommandRun r = runCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

// Tunings of one's own in a configuration folder of the test's own, so that no other test sees them.
class OwnTuningCommands : public ::testing::Test {
protected:
    // Points the configuration folder at a fresh temporary folder for this test alone, after
    // saving the value there was before.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = qgetenv("FRETLORE_CONFIG_DIR");
        qputenv("FRETLORE_CONFIG_DIR", dir.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("FRETLORE_CONFIG_DIR", previous);
        runCli({"tunings"}); // the list in memory follows the folder again
    }
    // Where the tunings of one's own are stored inside the test's configuration folder.
    QString file() const { return dir.filePath("tunings.ini"); }

    QTemporaryDir dir;
    QByteArray previous;
};

TEST_F(OwnTuningCommands, AddListUseAndRemove)
{
    // The new tuning takes the first row after the catalogue, 57. Its notes, given from the
    // highest string down as F,C#,G#,C#,G#,C#,x, are listed from the lowest up, with the x dropped
    // and the sharps written in front: #C,#G,#C,#G,#C,F.
    const CommandRun added = runCli({"tunings", "add", "Open C#", "F,C#,G#,C#,G#,C#,x"});
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    EXPECT_EQ(added.out, "57\tOpen C#\tmine\t#C,#G,#C,#G,#C,F\n");
    EXPECT_EQ(runCli({"tunings", "add", "Low bass", "G,D,A,D", "--fretboard", "6"}).status, 0);

    QFile stored(file());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The file holds one line per tuning of one's own, in the order they were added: the name, a
    // tab, then the notes in the same normalised form the listing shows.
    EXPECT_EQ(stored.readAll(), "Open C#\t#C,#G,#C,#G,#C,F\nLow bass\tD,A,D,G\n");

    const QStringList all = runCli({"tunings"}).out.split('\n', Qt::SkipEmptyParts);
    // 57 catalogue rows plus the two added tunings make 59, so Low bass is row 58.
    ASSERT_EQ(all.size(), 59);
    EXPECT_EQ(all[58], "58\tLow bass\tmine\tD,A,D,G");
    const QStringList bass = runCli({"tunings", "--fretboard", "6"}).out.split('\n', Qt::SkipEmptyParts);
    // Fretboard 6 has four catalogue rows, and Low bass makes a fifth at the end of the run.
    EXPECT_EQ(bass.size(), 5);
    EXPECT_EQ(bass.back(), all[58]);
    // Fretboard 0 has 43 catalogue rows; Open C#, six strings once its x is dropped, makes 44.
    EXPECT_EQ(runCli({"tunings", "--fretboard", "0"}).out.split('\n', Qt::SkipEmptyParts).size(), 44);

    // By row and by name, as its tuning string.
    const CommandRun byString = runCli({"octaves", "--tuning", "F,#C,#G,#C,#G,#C,x"});
    // Row 57, the name and the string spelled with leading sharps all give the same output as the
    // tuning itself.
    EXPECT_EQ(runCli({"octaves", "--tuning", "row:57"}).out, byString.out);
    EXPECT_EQ(runCli({"octaves", "--tuning", "name:Open C#"}).out, byString.out);
    // Lookup by name reaches catalogue tunings as well as one's own.
    EXPECT_EQ(runCli({"octaves", "--tuning", "name:Drop D"}).out,
              runCli({"octaves", "--tuning", "row:16"}).out);

    EXPECT_EQ(runCli({"tunings", "remove", "Open C#"}).status, 0);
    ASSERT_TRUE(stored.seek(0));
    stored.close();
    // Opened again, so the read sees what the remove command wrote rather than the earlier
    // contents.
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), "Low bass\tD,A,D,G\n");
    // With Open C# gone, Low bass moves up from row 58 to row 57, and row 58 is now out of range.
    EXPECT_EQ(runCli({"octaves", "--tuning", "row:58"}).status, 2) << "the rows after it move up";
    EXPECT_EQ(runCli({"tunings", "remove", "Low bass"}).status, 0);
    // Only the 57 catalogue rows are left, one line each.
    EXPECT_EQ(runCli({"tunings"}).out.count('\n'), 57);
}

// A bad add or remove exits 2, prints nothing on standard output and leaves the stored file byte
// for byte as it was.
TEST_F(OwnTuningCommands, BadAddsAndRemovesChangeNothing)
{
    ASSERT_EQ(runCli({"tunings", "add", "Mine", "D,A,G,D,A,D"}).status, 0);
    QFile stored(file());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    struct Case {
        QStringList args;
        const char* says;
    };
    // The cases are a missing argument, an x between sounding strings, H as a note and a name of 0
    // or 41 characters. A tab in the name, a catalogue name, line-separator, text-direction and
    // zero-width characters follow. Six strings on fretboard 6, removing an unknown name, an
    // unknown action and looking up an unknown name close the list.
    const Case cases[] = {
        {{"tunings", "add", "Mine"}, "needs NAME and NOTES"},
        {{"tunings", "add", "Gap", "E,x,G,D,A,E,x"}, "not those of a fretboard"},
        {{"tunings", "add", "Bad", "E,B,H,D,A,E"}, "bad notes \"E,B,H,D,A,E\""},
        {{"tunings", "add", "", "E,B,G,D,A,E"}, "1 to 40 characters"},
        {{"tunings", "add", QString(41, 'n'), "E,B,G,D,A,E"}, "1 to 40 characters"},
        {{"tunings", "add", "Tab\there", "E,B,G,D,A,E"}, "printable"},
        {{"tunings", "add", "Drop D", "D,A,D,G,B,E"}, "the name of a catalogue tuning"},
        {{"tunings", "add", QString::fromUtf8("Line\u2028break"), "E,B,G,D,A,E"}, "invisible or text-direction"},
        {{"tunings", "add", QString::fromUtf8("\u202Eesrever"), "E,B,G,D,A,E"}, "invisible or text-direction"},
        {{"tunings", "add", QString::fromUtf8("Zero\u200Bwidth"), "E,B,G,D,A,E"}, "invisible or text-direction"},
        {{"tunings", "add", "Six on bass", "E,B,G,D,A,E", "--fretboard", "6"}, "does not fit fretboard 6"},
        {{"tunings", "remove", "Nobody"}, "no tuning of one's own is named \"Nobody\""},
        {{"tunings", "rename", "Mine"}, "unknown action \"rename\""},
        {{"octaves", "--tuning", "name:Nobody"}, "no tuning is named \"Nobody\""},
    };
    for (const Case& c : cases) {
        const CommandRun r = runCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    }
    stored.close();
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
}

// A damaged file costs only its bad lines: the good ones are listed.
TEST_F(OwnTuningCommands, ADamagedFileNeverStopsAListing)
{
    QFile damaged(file());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file holds one good line, a line with no tab, a name of stray bytes, a tuning with too
    // few notes and a line of NUL characters.
    const char bytes[] = "Good\tD,A,D,G,B,E\nno tab\n\xff\xfe\tE,A,D,G\nShort\tE,A\n\0\0\0\n";
    // The size less one leaves out the array's own terminating NUL but keeps the NULs written into
    // the text.
    damaged.write(bytes, sizeof bytes - 1);
    damaged.close();
    const CommandRun r = runCli({"tunings"});
    EXPECT_EQ(r.status, 0);
    // Only the good line is added to the listing, as row 57, after the untouched catalogue.
    EXPECT_TRUE(r.out.endsWith("56\tBass 6 (fourths)\tbass 6\tE,A,D,G,C,F\n57\tGood\tmine\tD,A,D,G,B,E\n"));
}

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file
// compares unequal to any expected content.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the built program as its own process, with the given configuration folder, so nothing held
// in memory by the test process carries over. It waits up to 120 seconds, then reads the exit code
// and both streams.
ProcessRun runFretlore(const QStringList& args, const QString& configFolder)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FRETLORE_CONFIG_DIR"), configFolder);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(FRETLORE_BINARY_DIR "/fretlore"), args);
    process.waitForFinished(120000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// What the reader cannot take is never rewritten away: a change moves the file aside first, and a
// damaged file is one warning a run, however many lines are bad.
TEST_F(OwnTuningCommands, WhatCannotBeReadIsKeptAsideAndWarnedOfOnce)
{
    QByteArray many;
    for (int i = 0; i < 500; ++i)
        many += "bad line " + QByteArray::number(i) + "\n";
    // A good line, then a single line of 300 KiB of '#', then a second good line.
    QByteArray pastTheLimit = "Kept\tD,A,D,G,B,E\n" + QByteArray(300 * 1024, '#') + "\nLast\tE,A,D,G\n";
    const struct {
        const char* what;
        QByteArray content;
        const char* listed; // the tuning of the file the listing shows, if any
    } cases[] = {
        {"line ends of CR only", "Old\tD,A,D,G,B,E\rOlder\tE,A,D,G\r", nullptr},
        {"many bad lines", "Good\tD,G,D,G,B,D\n" + many, "Good"},
        {"a good line past the read limit", pastTheLimit, "Kept"},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath("tunings.ini");
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(c.content);
        damaged.close();

        const ProcessRun listed = runFretlore({"octaves", "--tuning", "row:57"}, folder.path());
        // When the file yields a tuning, row 57 exists and standard error holds only the warning
        // about the file. Otherwise row 57 is out of range and its error makes a second line.
        // Either way, a file with 500 bad lines still gets a single warning.
        EXPECT_EQ(listed.err.count('\n'), c.listed ? 1 : 2) << c.what << ": " << listed.err.toStdString();

        // Adding to a damaged file first moves it, unchanged, to tunings.ini.bad. The new file
        // ends with the added tuning, E,A,D,G stored as G,D,A,E, and begins with the tuning that
        // could be read, if there was one.
        const ProcessRun added = runFretlore({"tunings", "add", "New", "E,A,D,G"}, folder.path());
        EXPECT_EQ(added.status, 0) << c.what << ": " << added.err.toStdString();
        EXPECT_TRUE(added.err.contains("moved aside as tunings.ini.bad")) << c.what << ": " << added.err.toStdString();
        EXPECT_EQ(contentOf(path + ".bad"), c.content) << c.what;
        const QByteArray kept = contentOf(path);
        EXPECT_TRUE(kept.endsWith("New\tG,D,A,E\n")) << c.what << ": " << kept.toStdString();
        if (c.listed) {
            EXPECT_TRUE(kept.startsWith(c.listed)) << c.what << ": " << kept.toStdString();
        }
    }
}

// Without any configuration folder there is nowhere to keep a tuning: a failure at run time (exit 1),
// not a bad command line.
TEST_F(OwnTuningCommands, WithoutAConfigurationFolderAnAddFailsAtRunTime)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing all three variables leaves the program no configuration folder, so the add must
    // fail with exit 1 and one line of error.
    for (const char* name : {"FRETLORE_CONFIG_DIR", "HOME", "XDG_CONFIG_HOME"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(FRETLORE_BINARY_DIR "/fretlore"), {"tunings", "add", "Mine", "D,A,D,G,B,E"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    EXPECT_TRUE(err.startsWith("fretlore: ")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
}

// Each change reads the file again under a lock: fifty copies adding at once keep all fifty.
TEST_F(OwnTuningCommands, ConcurrentAddsAreAllKept)
{
    // All fifty processes are started before any is waited for, so their adds overlap. Each must
    // exit 0, and the file must end up holding every one of the fifty names.
    constexpr int kCopies = 50;
    std::vector<std::unique_ptr<QProcess>> copies;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FRETLORE_CONFIG_DIR"), dir.path());
    for (int i = 0; i < kCopies; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(FRETLORE_BINARY_DIR "/fretlore"),
                       {"tunings", "add", QStringLiteral("Copy %1").arg(i), "D,A,D,G,B,E"});
        copies.push_back(std::move(process));
    }
    for (auto& process : copies) {
        ASSERT_TRUE(process->waitForFinished(180000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    const QList<QByteArray> lines = contentOf(file()).split('\n');
    QSet<QByteArray> names;
    for (const QByteArray& line : lines)
        if (!line.isEmpty())
            names.insert(line.left(line.indexOf('\t')));
    for (int i = 0; i < kCopies; ++i)
        EXPECT_TRUE(names.contains("Copy " + QByteArray::number(i))) << i;
}

} // namespace
} // namespace fretlore
