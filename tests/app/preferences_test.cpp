// The preferences: what reads back, what is skipped, what is never read or written, whose changes
// survive a save, and the one export folder.
#include "app/config_folder.h"
#include "app/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

namespace fretlore {
namespace {

TEST(Preferences, WhatIsSavedReadsBackTheSame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sub/preferences.ini"));
    Preferences p(path);
    ASSERT_TRUE(p.set(QStringLiteral("tuning/3"), QStringLiteral("E4 B3 G3 D3 A2 D2")));
    ASSERT_TRUE(p.set(QStringLiteral("capo"), QStringLiteral("2")));
    ASSERT_TRUE(p.set(QStringLiteral("export.folder"), QStringLiteral("/tmp/a=b\nc")));
    p.save();
    const Preferences back(path);
    EXPECT_EQ(back, p);
    EXPECT_EQ(back.text(QStringLiteral("export.folder")), QStringLiteral("/tmp/a=b c"));
    EXPECT_EQ(back.integer(QStringLiteral("capo"), 0, 0, 12), 2);
}

TEST(Preferences, BadLinesAreSkippedAndTheRestKept)
{
    struct Case {
        const char* text;
        const char* key;
        const char* expected; // nullptr: absent
    } const cases[] = {
        {"capo=3\n", "capo", "3"},
        {"garbage\ncapo=4\r\n", "capo", "4"},
        {"=5\ncapo=5", "capo", "5"},
        {"bad key=1\ncapo=6", "bad key", nullptr},
        {"capo=1\ncapo=7\n", "capo", "7"},
        {"\xff\xfe=1\ncapo=8", "capo", "8"},
        {"", "capo", nullptr},
    };
    for (const Case& c : cases) {
        const Preferences p = Preferences::parse(QByteArray(c.text));
        const auto v = p.value(QString::fromUtf8(c.key));
        if (c.expected)
            EXPECT_EQ(v, std::optional<QString>(QString::fromUtf8(c.expected))) << c.text;
        else
            EXPECT_FALSE(v.has_value()) << c.text;
    }
}

TEST(Preferences, IntegersOutsideTheirRangeFallBack)
{
    const Preferences p = Preferences::parse("a=13\nb=x\nc= 4 \n");
    EXPECT_EQ(p.integer(QStringLiteral("a"), 0, 0, 12), 0);
    EXPECT_EQ(p.integer(QStringLiteral("b"), 1, 0, 12), 1);
    EXPECT_EQ(p.integer(QStringLiteral("c"), 0, 0, 12), 4);
    EXPECT_EQ(p.integer(QStringLiteral("missing"), 9, 0, 12), 9);
}

TEST(Preferences, AFifoIsNeitherReadNorReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Preferences p(fifo);
    EXPECT_EQ(p, Preferences());
    p.set(QStringLiteral("capo"), QStringLiteral("1"));
    EXPECT_THROW(p.save(), SettingsError);

    QFileInfo info(fifo);
    EXPECT_FALSE(info.isFile()) << "the FIFO was replaced";
}

// Two copies of the program running at once, each with its own preferences: a save puts its own
// changes into the file as it is then, so neither loses the other's, nor a key of another build.
TEST(Preferences, ASaveKeepsWhatAnotherCopySavedMeanwhile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("future.key=kept\nneck.capo=1\n");
    file.close();

    Preferences first(path);
    Preferences second(path);
    first.set(QStringLiteral("neck.capo"), QStringLiteral("4"));
    first.save();
    second.set(QStringLiteral("practice.drill"), QStringLiteral("2"));
    second.save();

    const Preferences saved(path);
    EXPECT_EQ(saved.text(QStringLiteral("neck.capo")), "4") << "not the 1 that the second copy read";
    EXPECT_EQ(saved.text(QStringLiteral("practice.drill")), "2");
    EXPECT_EQ(saved.text(QStringLiteral("future.key")), "kept");
    EXPECT_EQ(second, saved) << "the second copy now knows the first one's capo";
}

// A save rewrites only the lines of its own keys: comments, sections, lines this reader skips and
// everything past its read limit go through unchanged, and a key it changes is still read back.
TEST(Preferences, ASaveCarriesEveryLineItDoesNotOwn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));
    const QByteArray head = "# my notes\r\n[section]\nkey with blanks=1\nneck.capo=1\r\nlong=" +
                            QByteArray(2000, 'v') + "\n";
    const QByteArray tail = QByteArray(70 * 1024, '#') + "\nfar.key=past the limit";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(head + tail);
    file.close();

    Preferences preferences(path);
    preferences.set(QStringLiteral("neck.capo"), QStringLiteral("5"));
    preferences.set(QStringLiteral("zoom"), QStringLiteral("2"));
    preferences.save();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    QByteArray expectedHead = head;
    expectedHead.replace("neck.capo=1\r\n", "neck.capo=5\r\n");
    EXPECT_TRUE(saved.startsWith(expectedHead)) << saved.left(200).toStdString();
    EXPECT_TRUE(saved.endsWith(tail + "\n"));
    const Preferences again(path);
    EXPECT_EQ(again.text(QStringLiteral("neck.capo")), "5");
    EXPECT_EQ(again.text(QStringLiteral("zoom")), "2") << "a new key is written where the reader finds it";
}

// Runs what as a user who is not the superuser (who reads every file whatever its mode): in a child
// process as "nobody" when the test runs as root. True when what returned true.
bool asOrdinaryUser(const QString& folder, const std::function<bool()>& what)
{
    if (::geteuid() != 0)
        return what();
    constexpr uid_t kNobody = 65534;
    const QByteArray path = QFile::encodeName(folder);
    if (::chown(path.constData(), kNobody, kNobody) != 0)
        return false;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (::chown(QFile::encodeName(QDir(folder).filePath(name)).constData(), kNobody, kNobody) != 0)
            return false;
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && what();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that is there but cannot be read was never taken in: it is not written over.
TEST(Preferences, AFileThatCannotBeReadIsNotWrittenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("neck.capo=3\nother=kept\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::WriteOwner));
    EXPECT_TRUE(asOrdinaryUser(dir.path(), [&] {
        Preferences preferences(path);
        preferences.set(QStringLiteral("neck.capo"), QStringLiteral("5"));
        try {
            preferences.save();
        } catch (const SettingsError& e) {
            return QString::fromUtf8(e.what()).contains(QStringLiteral("it cannot be read"));
        }
        return false;
    }));
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "neck.capo=3\nother=kept\n");
}

// Every save dialog opens where the last export went, while that folder is still there.
TEST(Preferences, TheExportFolderIsTheLastOneExportedTo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Preferences preferences(dir.filePath(QStringLiteral("config/preferences.ini")));
    EXPECT_EQ(preferences.exportFolder(), QDir::homePath()) << "nothing exported yet";

    QDir(dir.path()).mkpath(QStringLiteral("songs"));
    preferences.rememberExport(dir.filePath(QStringLiteral("songs/sheet.pdf")));
    EXPECT_EQ(preferences.exportFolder(), dir.filePath(QStringLiteral("songs")));
    EXPECT_EQ(Preferences(preferences.path()).exportFolder(), dir.filePath(QStringLiteral("songs")))
        << "kept for the next start";

    QDir(dir.filePath(QStringLiteral("songs"))).removeRecursively();
    EXPECT_EQ(preferences.exportFolder(), QDir::homePath()) << "a folder that is gone";
}

} // namespace
} // namespace fretlore
