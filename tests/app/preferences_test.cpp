// The preferences: what reads back, what is skipped, what is never read or written, whose changes
// survive a save, and the one export folder.
#include "app/config_folder.h"
#include "app/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
