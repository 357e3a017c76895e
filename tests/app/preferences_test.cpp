// The preferences file beside the settings file: what reads back, what is skipped, and what is
// never read or written.
#include "app/preferences.h"
#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fretlore {
namespace {

TEST(Preferences, WhatIsWrittenReadsBackTheSame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sub/preferences.ini"));
    Preferences p;
    ASSERT_TRUE(p.set(QStringLiteral("tuning/3"), QStringLiteral("E4 B3 G3 D3 A2 D2")));
    ASSERT_TRUE(p.set(QStringLiteral("capo"), QStringLiteral("2")));
    ASSERT_TRUE(p.set(QStringLiteral("export.folder"), QStringLiteral("/tmp/a=b\nc")));
    p.write(path);
    const Preferences back = Preferences::read(path);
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
    EXPECT_EQ(Preferences::read(fifo), Preferences());
    Preferences p;
    p.set(QStringLiteral("capo"), QStringLiteral("1"));
    EXPECT_THROW(p.write(fifo), SettingsError);

    QFileInfo info(fifo);
    EXPECT_FALSE(info.isFile()) << "the FIFO was replaced";
}

} // namespace
} // namespace fretlore
