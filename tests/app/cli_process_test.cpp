// The command line as a shell runs it: through the real executable, with Qt's own option names
// (such as --style) left to the commands.

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ProcessRun {
    int status;
    QByteArray out;
    QByteArray err;
};

ProcessRun runFretlore(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(FRETLORE_BINARY_DIR "/fretlore"), args);
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

TEST(CliProcess, QtOptionNamesReachTheCommand)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("board.png"));
    const ProcessRun bad = runFretlore({"render", "--style", "bogus", "-o", file});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.startsWith("fretlore: ")) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(CliProcess, PrintsOnlyTheResult)
{
    const ProcessRun spell = runFretlore({"spell", "1,3,(5),b7", "G"});
    EXPECT_EQ(spell.status, 0);
    EXPECT_EQ(spell.out, "G,B,D,F\n");
    EXPECT_TRUE(spell.err.isEmpty()) << spell.err.toStdString();
    const ProcessRun bad = runFretlore({"key", "bB,D,F", "H"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_EQ(bad.err.count('\n'), 1) << bad.err.toStdString();
}

} // namespace
