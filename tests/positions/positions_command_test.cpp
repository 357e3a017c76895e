/*
 * Runs the positions and sheet commands through test_support::runCommand and checks their output,
 * the lines they refuse with, and the boxes built for a position sheet. positions prints a header
 * per position, then one line per string from the lowest up, giving frets and fingers, with blocks
 * separated by a blank line. A request that does not apply exits with status 2, prints nothing to
 * standard output and writes exactly one error line; sheet writes no file in that case.
 * positionSheet is also called directly to check the box geometry.
 */
#include "command_run.h"
#include "diagrams/sheets.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

using test_support::CommandRun;

// Every test in the first namespace block goes through this wrapper, so only the arguments differ.
CommandRun positions(const QStringList& args) { return test_support::runCommand(test_support::named("positions"), args); }

TEST(PositionsCommand, PrintsEachStringLowestFirstWithFingers)
{
    // Position 1 of G major starts on the low G at fret 3 and spans frets 3 to 8, three notes per
    // string.
    const CommandRun g = positions({"Major (Ionian)", "G", "--system", "3nps", "--position", "1"});
    EXPECT_EQ(g.status, 0) << g.err.toStdString();
    EXPECT_EQ(g.out.toStdString(), "position 1 (starts on G): frets 3-8\n"
                                   "string 6: 3 5 7  fingers 1 2 4\n"
                                   "string 5: 3 5 7  fingers 1 2 4\n"
                                   "string 4: 4 5 7  fingers 1 2 4\n"
                                   "string 3: 4 5 7  fingers 1 2 4\n"
                                   "string 2: 5 7 8  fingers 1 3 4\n"
                                   "string 1: 5 7 8  fingers 1 3 4\n");
    const CommandRun a = positions({"minor Pentatonic", "A", "--system", "2nps", "--position", "1"});
    EXPECT_EQ(a.out.toStdString(), "position 1 (starts on A): frets 5-8\n"
                                   "string 6: 5 8  fingers 1 4\n"
                                   "string 5: 5 7  fingers 1 3\n"
                                   "string 4: 5 7  fingers 1 3\n"
                                   "string 3: 5 7  fingers 1 3\n"
                                   "string 2: 5 8  fingers 1 4\n"
                                   "string 1: 5 8  fingers 1 4\n");
    // The bass counts its own strings, 4 the lowest.
    const CommandRun bass = positions({"minor Pentatonic", "A", "--position", "1", "--fretboard", "6"});
    EXPECT_EQ(bass.out.toStdString(), "position 1 (starts on A): frets 5-8\n"
                                      "string 4: 5 8  fingers 1 4\n"
                                      "string 3: 5 7  fingers 1 3\n"
                                      "string 2: 5 7  fingers 1 3\n"
                                      "string 1: 5 7  fingers 1 3\n");
}

TEST(PositionsCommand, EveryPositionAsABlockInTheNumberingAsked)
{
    const CommandRun byRoot = positions({"minor Pentatonic", "A"});
    EXPECT_EQ(byRoot.status, 0);
    // Without --position every position is printed: five for a pentatonic scale, joined by four
    // blank lines.
    EXPECT_EQ(byRoot.out.count("position "), 5);
    EXPECT_EQ(byRoot.out.count("\n\n"), 4);
    EXPECT_TRUE(byRoot.out.startsWith("position 1 (starts on A): frets 5-8\n"));
    // From the neck, the open position (on E) comes first.
    const CommandRun byNeck = positions({"minor Pentatonic", "A", "--numbering", "neck", "--position", "1"});
    EXPECT_TRUE(byNeck.out.startsWith("position 1 (starts on E): frets 0-3\nstring 6: 0 3  fingers 0 3\n"))
        << byNeck.out.toStdString();
    // CAGED positions are named by their shape rather than by the note they start on.
    const CommandRun caged = positions({"Major (Ionian)", "C", "--system", "caged", "--position", "4"});
    EXPECT_TRUE(caged.out.startsWith("position 4 (E shape): frets 7-10\nstring 6: 7 8 10  fingers 1 2 4\n"))
        << caged.out.toStdString();
}

// A capo at 12 on the 19-fret nylon neck leaves seven frets: a position runs off the end of the neck.
TEST(PositionsCommand, APositionCutOffByTheEndOfTheNeckSaysSo)
{
    const CommandRun r = positions({"Major (Ionian)", "C", "--fretboard", "4", "--capo", "12", "--position", "6"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Frets are counted from the nut, not from the capo; a string with no note left in the
    // position prints "-".
    EXPECT_EQ(r.out.toStdString(), "position 6 (starts on A): frets 17-19, cut off by the end of the neck\n"
                                   "string 6: 17 19  fingers 1 3\n"
                                   "string 5: -\n"
                                   "string 4: -\n"
                                   "string 3: -\n"
                                   "string 2: -\n"
                                   "string 1: -\n");
}

TEST(PositionsCommand, RefusesWhatDoesNotApplyInOneLine)
{
    // Each case pairs refused arguments with a fragment of the expected error line.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"Major (Ionian)", "G", "--system", "4nps"}, "unknown position system"},
        {{"Major (Ionian)", "G", "--position", "8"}, "no position 8"},
        {{"minor Pentatonic", "A", "--system", "2nps", "--position", "6"}, "no position 6"},
        {{"Major (Ionian)", "G", "--position", "0"}, "--position"},
        {{"Major (Ionian)", "G", "--numbering", "frets"}, "unknown numbering"},
        {{"minor Pentatonic", "A", "--system", "3nps"}, "six or more notes"},
        {{"Major (Ionian)", "G", "--system", "caged", "--fretboard", "6"}, "six-string guitar"},
        {{"Major (Ionian)", "G", "--system", "caged", "--tuning", "E,B,G,D,A,D,x"}, "standard tuning"},
        {{"Whole Tone", "C", "--system", "caged"}, "triad on the root"},
        {{"Major", "G"}, "unknown scale"},
    };
    for (const auto& c : cases) {
        const CommandRun r = positions(c.args);
        EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        // Exactly one newline means the refusal is a single line.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}

} // namespace
} // namespace fretlore

namespace fretlore {
namespace {

// Writes a CAGED sheet to SVG and finds all five shape captions in it, then checks that a refused
// request writes no file.
TEST(PositionSheet, EveryPositionOfTheSystemAsABox)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // QTemporaryDir removes the folder and the files written in it when it goes out of scope.
    const QString svg = folder.filePath(QStringLiteral("caged.svg"));
    const CommandRun made = test_support::runCommand(
        test_support::named("sheet"), {"--scale", "Major (Ionian)", "C", "--positions", "caged", "-o", svg});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The captions use the same text as the header lines of the positions command.
    for (const char* caption : {"position 1 (C shape): frets 0-3", "position 2 (A shape): frets 2-6",
                                "position 3 (G shape): frets 5-9", "position 4 (E shape): frets 7-10",
                                "position 5 (D shape): frets 9-13"})
        EXPECT_TRUE(text.contains(QLatin1String(caption))) << caption;

    // Where the system does not apply nothing is written.
    const QString bass = folder.filePath(QStringLiteral("bass.pdf"));
    const CommandRun refused = test_support::runCommand(
        test_support::named("sheet"),
        {"--scale", "Major (Ionian)", "C", "--positions", "caged", "--fretboard", "6", "-o", bass});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(QLatin1String("six-string guitar"))) << refused.err.toStdString();
    // The refusal must come before any output file is created.
    EXPECT_FALSE(QFile::exists(bass));
}

// Checks where a box begins relative to the frets of its position and how the dots in it are
// marked.
TEST(PositionSheet, BoxesStartAtTheNutOrAboveThePosition)
{
    PositionSheetRequest request;
    request.scale = "Major (Ionian)";
    request.root = "G";
    const PositionSheet sheet = positionSheet(request);
    // Seven boxes, one for each position of the seven-note scale.
    ASSERT_EQ(sheet.boxes.size(), 7u);
    // Position 1 (frets 3-8) starts below fret 2; its low G is the root, fingered 1 with a stretch.
    const PositionBox& first = sheet.boxes.front();
    // A position that starts at fret 3 opens its box one fret lower, at 2, without a nut.
    EXPECT_EQ(first.topFret, 2);
    EXPECT_FALSE(first.nut);
    EXPECT_EQ(first.rows, 6);
    ASSERT_FALSE(first.dots.empty());
    EXPECT_EQ(first.dots.front().column, 0);
    // Rows count from topFret here: the G at fret 3 sits in row 1 under topFret 2, and the open E
    // below sits in row 0 under topFret 0.
    EXPECT_EQ(first.dots.front().row, 1);
    EXPECT_EQ(first.dots.front().label, "1");
    EXPECT_TRUE(first.dots.front().root);
    // The root dot carries finger 1 and is marked as a stretch.
    EXPECT_TRUE(first.dots.front().stretch);
    // Position 6 starts on the open E: rings above the nut, without fingers.
    const PositionBox& open = sheet.boxes[5];
    EXPECT_TRUE(open.nut);
    EXPECT_EQ(open.topFret, 0);
    EXPECT_EQ(open.dots.front().row, 0);
    // Open strings get no finger label.
    EXPECT_EQ(open.dots.front().label, "");
}

} // namespace
} // namespace fretlore
