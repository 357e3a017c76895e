/*
 * Runs the diagram and sheet commands through the command dispatcher and checks the files they
 * write: the text elements of an SVG through an XML reader, PNG sizes through QImage, PDF page
 * counts from the raw bytes and PDF text through pdftotext. Each test writes into the fixture's
 * fresh temporary folder. The bad-input test expects exit status 2 and a one-line error for each
 * rejected argument set, status 1 when the file cannot be written, and no output file in either
 * case.
 */
#include "command_run.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

using test_support::named;
using test_support::runCommand;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts of an SVG, read as XML; empty with a failure when it is not well-formed.
QStringList svgTexts(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    QStringList texts;
    while (!xml.atEnd()) {
        xml.readNext();
        // Each text element's text, children included, is trimmed, so the checks compare bare
        // words like "12fr".
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    // A parse error records a failure but the texts gathered so far are still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

int pdfPages(const QByteArray& pdf)
{
    // The negative lookahead skips "/Type /Pages", the page tree node, so only page objects are
    // counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

// The text layer as a reader of the PDF finds it.
QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // A timeout or a nonzero exit gives an empty string, so the contains checks fail.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

class DiagramCommands : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

TEST_F(DiagramCommands, ChordBoxAsSvgPngAndPdf)
{
    const auto svg = runCommand(named("diagram"), {"Tmaj", "C", "-o", path("c.svg")});
    ASSERT_EQ(svg.status, 0) << svg.err.toStdString();
    const QStringList texts = svgTexts(readAll(path("c.svg")));
    EXPECT_TRUE(texts.contains("C maj")) << texts.join('|').toStdString();
    // "3" is the finger label on the A string of the C box.
    EXPECT_TRUE(texts.contains("3")) << "the finger on the A string";

    const auto high = runCommand(named("diagram"), {"Tm7", "A", "--voicing", "x 12 14 12 13 12", "-o", path("a.svg")});
    ASSERT_EQ(high.status, 0) << high.err.toStdString();
    EXPECT_TRUE(svgTexts(readAll(path("a.svg"))).contains("12fr"));

    ASSERT_EQ(runCommand(named("diagram"), {"Tmaj", "F", "--voicing", "1 3 3 2 1 1", "-o", path("f1.png")}).status, 0);
    ASSERT_EQ(runCommand(named("diagram"),
                         {"Tmaj", "F", "--voicing", "1 3 3 2 1 1", "--pixel-ratio", "2.5", "-o", path("f2.png")})
                  .status,
              0);
    const QImage one(path("f1.png"));
    const QImage more(path("f2.png"));
    ASSERT_FALSE(one.isNull());
    // A pixel ratio of 2.5 scales both sides of the PNG, within a pixel for rounding.
    EXPECT_NEAR(more.width(), one.width() * 2.5, 1.0);
    EXPECT_NEAR(more.height(), one.height() * 2.5, 1.0);

    ASSERT_EQ(runCommand(named("diagram"), {"Tm7", "A", "-o", path("a.pdf")}).status, 0);
    EXPECT_EQ(pdfPages(readAll(path("a.pdf"))), 1);
}

TEST_F(DiagramCommands, SheetsHoldTheirPagesAndRealText)
{
    // "Em7@0 2 2 0 3 0" gives a chord name with its own voicing after "@"; the other names take a
    // voicing chosen by the command.
    const auto song =
        runCommand(named("sheet"), {"C", "G", "Am", "F", "Em7@0 2 2 0 3 0", "--title", "Song", "-o", path("s.pdf")});
    ASSERT_EQ(song.status, 0) << song.err.toStdString();
    EXPECT_EQ(pdfPages(readAll(path("s.pdf"))), 1);
    const QString text = pdfText(path("s.pdf"));
    for (const char* word : {"Song", "Am", "Em7", "C", "G", "F"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(word))) << word << " in " << text.toStdString();

    // 25 boxes: one more than a page holds.
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << (i % 2 ? "bBmaj7" : "#Fm7b5@2 x 2 2 1 x");
    ASSERT_EQ(runCommand(named("sheet"), many + QStringList{"--paper", "letter", "-o", path("many.pdf")}).status, 0);
    EXPECT_EQ(pdfPages(readAll(path("many.pdf"))), 2);

    // A voicing after "@" may be written without blanks, as "x32010".
    ASSERT_EQ(runCommand(named("sheet"), {"C@x32010", "Bbmaj7", "-o", path("two.svg")}).status, 0);
    const QStringList texts = svgTexts(readAll(path("two.svg")));
    EXPECT_TRUE(texts.contains("C")) << texts.join('|').toStdString();
    // "Bbmaj7" is accepted as input but printed as "bBmaj7".
    EXPECT_TRUE(texts.contains("bBmaj7")) << "names in the program's spelling";

    const auto scale =
        runCommand(named("sheet"), {"--scale", "Aeolian (Natural minor)", "A", "--frets", "5-8", "-o", path("m.pdf")});
    ASSERT_EQ(scale.status, 0) << scale.err.toStdString();
    EXPECT_EQ(pdfPages(readAll(path("m.pdf"))), 1);
    const QString scaleText = pdfText(path("m.pdf"));
    EXPECT_TRUE(scaleText.contains("A Aeolian (Natural minor)")) << scaleText.toStdString();
    // The scale sheet carries the scale's name and its formula row of half-steps.
    EXPECT_TRUE(scaleText.contains("2,1,2,2,1,2,2")) << "the half-steps row of the formula table";
}

TEST_F(DiagramCommands, BadInputLeavesNoFile)
{
    struct Case {
        const char* command;
        QStringList args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"diagram", {"Tmajor", "C"}, 2, "unknown chord type"},
        {"diagram", {"Tmaj", "H"}, 2, "unknown note"},
        {"diagram", {"Tmaj", "C", "--voicing", "x 3 2 0 1 99"}, 2, "bad voicing"},
        {"diagram", {"Tmaj", "C", "--voicing", "x 3 2 0 1 0", "--fretboard", "6"}, 2, "lacks"},
        {"diagram", {"Tmaj", "C", "--voicing", "x 3 2 0 1 0", "--capo", "2"}, 2, "behind the capo"},
        {"diagram", {"Tmaj", "C", "--capo", "13"}, 2, "--capo"},
        {"diagram", {"Tmaj", "C", "--labels", "colours"}, 2, "bad labels"},
        {"diagram", {"Tmaj", "C", "--pixel-ratio", "0.5"}, 2, "--pixel-ratio"},
        {"diagram", {"Tmaj", "C", "--pixel-ratio", "nan"}, 2, "--pixel-ratio"},
        {"sheet", {"C", "Hm"}, 2, "unknown chord \"Hm\""},
        {"sheet", {"Cmajor"}, 2, "unknown chord"},
        {"sheet", {"C@x 3 2 0 1 x x x"}, 2, "bad voicing"},
        {"sheet", {"C", "--paper", "a3"}, 2, "bad paper"},
        {"sheet", {"C", "--frets", "5-8"}, 2, "--frets goes with --scale"},
        {"sheet", {}, 2, "no chord given"},
        {"sheet", {"--scale", "Aeolian", "A"}, 2, "unknown scale"},
        {"sheet", {"--scale", "Dorian", "A", "--frets", "8-5"}, 2, "bad fret range"},
        {"sheet", {"--scale", "Dorian", "A", "--frets", "0-23"}, 2, "bad fret range"},
        {"sheet", {"--scale", "Dorian", "A", "D"}, 2, "one ROOT"},
        {"sheet", QStringList(1001, QStringLiteral("C")), 2, "at most 1000"},
    };
    // Each case is tried with both a PDF and an SVG target, and neither file may appear.
    for (const Case& c : cases) {
        for (const char* file : {"out.pdf", "out.svg"}) {
            const QString target = path(file);
            const auto run = runCommand(named(c.command), c.args + QStringList{"-o", target});
            EXPECT_EQ(run.status, c.status) << c.command << " " << c.args.join(' ').toStdString();
            EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
            // Exactly one newline: every error fits on one line.
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
            EXPECT_FALSE(QFile::exists(target)) << c.command << " " << c.args.join(' ').toStdString();
        }
    }
    const auto format = runCommand(named("diagram"), {"Tmaj", "C", "-o", path("c.jpg")});
    EXPECT_EQ(format.status, 2);
    // An unknown extension is refused with exit status 2, and the message lists the accepted
    // formats.
    EXPECT_TRUE(format.err.contains(".svg, .png, .pdf")) << format.err.toStdString();
    EXPECT_EQ(runCommand(named("sheet"), {"C", "-o", path("c.png")}).status, 2) << "a sheet is a page: PDF or SVG";

    const QString unwritable = path("missing/folder/c.svg");
    const auto run = runCommand(named("diagram"), {"Tmaj", "C", "-o", unwritable});
    // A target in a missing folder is a write failure, status 1, not a usage error.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("fretlore: cannot write")) << run.err.toStdString();
    // A folder named "folder.pdf" cannot be written over as a file; afterwards the temporary
    // folder must hold no files at all.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.pdf"));
    EXPECT_EQ(runCommand(named("sheet"), {"C", "-o", path("folder.pdf")}).status, 1);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{}) << "no file left behind";
}

} // namespace
} // namespace fretlore
