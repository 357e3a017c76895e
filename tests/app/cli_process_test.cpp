// The command line as a shell runs it: through the real executable, with Qt's own option names
// (such as --style) left to the commands.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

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

// Bad command lines as a script would send them: each is refused with exit 2 and exactly one line on
// standard error, prints nothing and writes no file.
TEST(CliProcess, BadCommandLinesAreRefusedWithOneLine)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.png"));
    const QString wav = dir.filePath(QStringLiteral("z.wav"));
    const QString huge(100000, QLatin1Char('q'));
    // 2,730 one-tick notes a pass: short, but they ring together through their release.
    QString dense = QStringLiteral("1");
    for (int i = 0; i < 2730; ++i)
        dense += QStringLiteral(",C4;1");
    const QStringList cases[] = {
        // Renders without end or beyond their bounds.
        {"play", "--wav", wav, "--duration", "0", "--loops", "4294967295", "C4"},
        {"play", "--wav", wav, "--loops", "4294967295", "C4;1"},
        {"play", "--wav", wav, "--loops", "19", "C4;5000"},
        {"play", "--wav", wav, "--loops", "33", dense},
        // Frets past the end of the chosen board (the nylon board has 19).
        {"render", "--fretboard", "4", "--voicing", "20 20 20 20 20 20", "-o", out},
        {"render", "--voicing", "23 x x x x x", "-o", out},
        // Formulas without a degree.
        {"spell", "zz", "C"},
        {"spell", "", "C"},
        {"spell", "99", "C"},
        {"spell", "1,3,zz", "C"},
        // Empty note lists and empty entries.
        {"key", "", "C"},
        {"steps", ",,,", "C"},
        {"key", "C,,E", "C"},
        {"render", "--notes", "C,", "-o", out},
        // Numbers are plain decimal digits.
        {"render", "--voicing", "1.5", "-o", out},
        {"render", "--voicing", "-1", "-o", out},
        {"render", "--fretboard", " 1", "-o", out},
        {"render", "--fretboard", "+1", "-o", out},
        {"render", "--fretboard", "1 ", "-o", out},
        {"play", "--events", "--volume", "5 0", "C4"},
        // A note string that yields no event.
        {"play", "--events", ""},
        {"play", "--events", "H9"},
        {"play", "--wav", wav, "Bb4"},
        // An option given twice: which value was meant is unknown.
        {"voicings", "Tmaj", "C", "--fretboard", "0", "--fretboard", "6"},
        {"render", "-o", out, "-o", dir.filePath(QStringLiteral("b.png"))},
        {"chord-name", "C,E,G", "C", "--all", "--all"},
        {"render", "--style=dots", "--style", "notes", "-o", out},
        // Fingerings without a fret to name.
        {"find-chord", ""},
        {"find-chord", " "},
        {"find-chord", ",,,"},
        {"find-chord", "x x x x x x"},
        // Arguments that would break the line: a newline, and 100 KB.
        {"key", "C\nD", "C"},
        {"spell", "1,3,5", huge},
        {"render", "--style", huge, "-o", out},
    };
    for (const QStringList& args : cases) {
        const ProcessRun r = runFretlore(args);
        const std::string what = args.join(' ').left(120).toStdString();
        EXPECT_EQ(r.status, 2) << what << ": " << r.err.left(200).toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << what;
        EXPECT_EQ(r.err.count('\n'), 1) << what << ": " << r.err.left(200).toStdString();
        EXPECT_LT(r.err.size(), 400) << what;
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << what;
    }
}

// What the user typed is quoted as typed, "%" and all, and the rest of the message stays whole.
TEST(CliProcess, MessagesQuoteTheInputAsTyped)
{
    const struct {
        QStringList args;
        const char* expected;
    } cases[] = {
        {{"octaves", "--tuning", "row:%1"}, "bad tuning row \"%1\" (row:N takes a row 0 to "},
        {{"octaves", "--tuning", "row:%2%1"}, "bad tuning row \"%2%1\" (row:N"},
        {{"render", "--voicing", "%1 %2", "-o", "x.png"}, "bad voicing \"%1 %2\" (up to seven entries"},
        {{"find-chord", "%1"}, "bad fingering \"%1\" (tokens \"x\" or a fret 0 to "},
        {{"voicings", "Tmaj", "C", "--fretboard", "%1"}, "bad fretboard type \"%1\""},
        {{"find-chord", ",,,"}, "no fret to name in \",,,\""},
        {{"play", "--wav", "x.wav", "C4;95000"}, "the string played once lasts longer than 900 s"},
        {{"voicings", "Tmaj", "C", "--fretboard", "0", "--fretboard", "6"}, "voicings: --fretboard given twice"},
    };
    for (const auto& c : cases) {
        const ProcessRun r = runFretlore(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.expected)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("%3")) << r.err.toStdString();
    }
}

// An output that cannot be created is refused before any sound is rendered: 18 passes of 50 s
// would otherwise render for minutes, past the time the runner waits.
TEST(CliProcess, AnUnwritableWavIsRefusedBeforeRendering)
{
    const ProcessRun r = runFretlore({"play", "--wav", "/proc/x.wav", "--loops", "18", "C4;5000"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("fretlore: cannot write \"/proc/x.wav\": ")) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
}

// A write that fails part-way says what the system refused, and the file that was there stays. The
// limit's signal is left at its default: the program itself must not die of it.
TEST(CliProcess, AFailedWriteSaysWhy)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("long.wav"));
    {
        QFile old(wav);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the previous file");
    }
    QProcess process;
    process.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(FRETLORE_BINARY_DIR "/fretlore"), {"play", "--wav", wav, "C4;300"});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith("fretlore: cannot write ")) << err.toStdString();
    EXPECT_TRUE(err.contains("File too large")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"long.wav"});
    QFile kept(wav);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the previous file");
}

// An output that is a FIFO (or a device) is refused, and stays what it was: renaming a new file
// over it would replace the FIFO with a regular file.
TEST(CliProcess, OutputsThatAreNotRegularFilesAreRefused)
{
    QTemporaryDir dir;
    const QString fifoWav = dir.filePath(QStringLiteral("f.wav"));
    const QString fifoPng = dir.filePath(QStringLiteral("f.png"));
    const QString folderPng = dir.filePath(QStringLiteral("folder.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifoWav).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(fifoPng).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    // A loop of links: writing "through" it would replace the link with a file.
    const QString loopPng = dir.filePath(QStringLiteral("loop.png"));
    ASSERT_EQ(symlink("loop.png", QFile::encodeName(loopPng).constData()), 0);
    const struct {
        QStringList args;
        QString target;
        const char* reason;
    } cases[] = {
        {{"play", "--wav", fifoWav, "C4"}, fifoWav, "it is not a regular file"},
        {{"render", "-o", fifoPng}, fifoPng, "it is not a regular file"},
        {{"render", "-o", folderPng}, folderPng, "it is a folder"},
        {{"render", "-o", loopPng}, loopPng, "symbolic links"},
    };
    for (const auto& c : cases) {
        const ProcessRun r = runFretlore(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, 1) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("fretlore: cannot write ")) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.reason)) << what << ": " << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << what;
        struct stat status {};
        ASSERT_EQ(lstat(QFile::encodeName(c.target).constData(), &status), 0) << what;
        EXPECT_FALSE(S_ISREG(status.st_mode)) << what;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 4);
}

} // namespace
