// The version is set once, in CMake's project(); everything that states it must say the same, and
// the newest entries of the changelogs and the AppStream release list must be that version.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString readSource(const QString& relative) { return readFile(QStringLiteral(FRETLORE_SOURCE_DIR "/") + relative); }

// The first capture of the first match of `pattern` in `text`, or "" when nothing matches.
QString firstMatch(const QString& text, const QString& pattern)
{
    const QRegularExpressionMatch m =
        QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

TEST(Version, AgreesEverywhere)
{
    const QString version =
        firstMatch(readSource(QStringLiteral("CMakeLists.txt")), QStringLiteral(R"re(^project\(\w+ VERSION (\S+))re"));
    ASSERT_TRUE(QRegularExpression(QStringLiteral(R"re(^\d+\.\d+\.\d+$)re")).match(version).hasMatch())
        << version.toStdString();

    QProcess program;
    program.start(QStringLiteral(FRETLORE_BINARY_DIR "/fretlore"), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()), QStringLiteral("fretlore %1\n").arg(version));

    const struct {
        const char* where;
        QString text;
        const char* pattern; // captures the version the file states first
    } sources[] = {
        {"the manual page", readFile(QStringLiteral(FRETLORE_BINARY_DIR "/desktop/fretlore.1")),
         R"re(^\.TH FRETLORE 1 "[^"]*" "Fretlore ([^"]+)")re"},
        {"the AppStream releases", readSource(QStringLiteral("data/desktop/org.fretlore.Fretlore.metainfo.xml")),
         R"re(<release version="([^"]+)")re"},
        {"debian/changelog", readSource(QStringLiteral("debian/changelog")), R"re(^fretlore \(([^)]+)\))re"},
        {"CHANGELOG.md", readSource(QStringLiteral("CHANGELOG.md")), R"re(^## \[([^\]]+)\])re"},
    };
    for (const auto& source : sources)
        EXPECT_EQ(firstMatch(source.text, QString::fromLatin1(source.pattern)).toStdString(), version.toStdString())
            << source.where;

    // The release dates of the two lists a user reads agree too.
    const QString releaseDate = firstMatch(readSource(QStringLiteral("data/desktop/org.fretlore.Fretlore.metainfo.xml")),
                                           QStringLiteral(R"re(<release version="[^"]+" date="([^"]+)")re"));
    EXPECT_FALSE(releaseDate.isEmpty());
    EXPECT_EQ(firstMatch(readSource(QStringLiteral("CHANGELOG.md")), QStringLiteral(R"re(^## \[[^\]]+\] - (\S+))re"))
                  .toStdString(),
              releaseDate.toStdString());
}

} // namespace
