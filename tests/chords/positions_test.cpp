/*
 * Covers how voicings become the two-column position grid of the chords page: ordinal position
 * labels, the lowest-fret rule, sorting into open and barre columns, reordering by ease, and the
 * chart store behind hand-made voicings. chordPositions builds the grid for one chord type and
 * root. It uses generated voicings or, with its flag set, the store's chart, falling back to
 * generateVoicings when that chart field is empty or missing. The store splits whole files at
 * bracketed key-and-root markers, loads them on the first question, and throws invalid_argument on
 * text that breaks that layout.
 */
#include "chords/chart_store.h"
#include "chords/positions.h"
#include "fretboard/neck.h"
#include "chords/voicings.h"
#include "voicing_lines.h"

#include "fretboard/model.h"
#include "music/chords.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

// The hand-made chart of Tmadd2add4 on #D, as the store carries it.
constexpr std::string_view kDSharpMadd2add4Chart = " D#madd2add4\r\n"
                                                   " ============\r\n"
                                                   " Spelling: 1, 2, b3, 4, 5\r\n"
                                                   " M\r\n"
                                                   " ---------------------------\r\n"
                                                   " 11 11 13 11 11 13\r\n"
                                                   " 11 8  8  11 9  x\r\n"
                                                   " x 6 3 3 7 4\r\n"
                                                   " x  6  6  10 7  6\r\n"
                                                   " O\r\n"
                                                   " -----------------------\r\n"
                                                   " 11 11 x  11 11 13\r\n"
                                                   "shapes:  5\r\n"
                                                   " \r\n";

// One filled grid cell as its label and voicing text; the defaulted == lets EXPECT_EQ compare
// whole columns and lets std::find look for a single cell.
struct Cell {
    std::string label;
    std::string line;
    bool operator==(const Cell&) const = default;
};

// Walks every row and keeps only rows where this column has a voicing, so a shorter column yields
// a shorter list rather than gaps.
std::vector<Cell> column(const PositionGrid& grid, int col)
{
    std::vector<Cell> cells;
    for (int row = 0; row < grid.rowCount(); ++row)
        if (auto line = grid.voicing(col, row))
            cells.push_back({grid.label(col, row), line->line()});
    return cells;
}

// GoogleTest finds this overload by argument-dependent lookup and uses it to print Cells in
// failure messages instead of raw bytes.
void PrintTo(const Cell& c, std::ostream* os) { *os << c.label << " | " << c.line; }

TEST(PositionLabels, OrdinalsToTwentyFifth)
{
    // 11th to 13th take th although they end in 1, 2 and 3, while 21st, 22nd and 23rd follow the
    // last digit; labels exist only from 1 to 25, so 0 and 26 throw.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "1st position"},   {2, "2nd position"},   {3, "3rd position"},   {4, "4th position"},
        {11, "11th position"}, {12, "12th position"}, {21, "21st position"}, {22, "22nd position"},
        {23, "23rd position"}, {24, "24th position"}, {25, "25th position"}};
    for (const auto& [n, label] : cases)
        EXPECT_EQ(positionLabel(n), label);
    EXPECT_THROW(positionLabel(0), std::out_of_range);
    EXPECT_THROW(positionLabel(26), std::out_of_range);
}

TEST(VoicingPosition, LowestFretOneToTwentyFive)
{
    // The position is the lowest fret from 1 to 25. Open strings, mutes and frets past 25 don't
    // count, so "0 12 12 x x 0" is 12 and "26 3 x" is 3. A voicing with nothing in range, or no
    // tokens at all, is 0.
    const std::vector<std::pair<std::string, int>> cases = {
        {"x 3 5 5 5 3 ", 3}, {"x x 10 12 13 12 ", 10}, {"x x x x 0 0 ", 0}, {"0 12 12 x x 0 ", 12},
        {"26 30 x ", 0},     {"26 3 x ", 3},           {"x 25 ", 25},       {"", 0}};
    for (const auto& [line, n] : cases)
        EXPECT_EQ(voicingPosition(Voicing::parse(line)), n) << '"' << line << '"';
}

TEST(SortPositions, OpenFirstPositionsAscendTextOrderWithinAPosition)
{
    const TextList raw = {
        "x x 10 12 13 12 ", "x 3 2 0 1 0 ", "11 11 x 11 11 13 ", "x 3 5 5 5 3 ", "11 11 13 11 11 13 ",
        "x x x x 0 0 ",   // names no position
        "0 12 12 x x 0 ", // an open voicing at a higher position still goes first
        "x 3 2 0 1 0 ",   // kept once
        "3 x ",           // "3 x " sorts before "x 3 5 5 5 3 " at the same position
    };
    // Voicings with an open string go to the open column and the rest to the barre column. ordered
    // lists the open column, then the barre column, each by position and then by text, where a
    // digit sorts before x. Position 0 is dropped, and the duplicate C shape appears once.
    const PositionGrid grid = sortPositions(parsed(raw));
    EXPECT_EQ(lines(grid.ordered), (TextList{"x 3 2 0 1 0 ", "0 12 12 x x 0 ", "3 x ", "x 3 5 5 5 3 ",
                                             "x x 10 12 13 12 ", "11 11 13 11 11 13 ", "11 11 x 11 11 13 "}));
    // Labels follow the ordered voicings one for one: 1st for the C shape whose lowest fret is 1,
    // and 12th for the open voicing at 12.
    EXPECT_EQ(grid.openLabels, (TextList{"1st position", "12th position"}));
    EXPECT_EQ(grid.barreLabels,
              (TextList{"3rd position", "3rd position", "10th position", "11th position", "11th position"}));
    // rowCount is the longer column's length: five barre cells against two open ones.
    EXPECT_EQ(grid.rowCount(), 5);

    // With the second argument true, the all-open voicing at position 0 is kept and labelled
    // kOpenStringsLabel, while the all-muted one is still left out.
    const PositionGrid found = sortPositions(parsed({"x 5 7 x ", "0 0 0 0 0 0 ", "x x x x x x "}), true);
    EXPECT_EQ(lines(found.ordered), (TextList{"0 0 0 0 0 0 ", "x 5 7 x "}));
    EXPECT_EQ(found.openLabels, TextList{std::string(kOpenStringsLabel)});
}

TEST(SortPositions, CellsMapToTheirLinesAndEmptyCellsToNothing)
{
    const PositionGrid grid = sortPositions(parsed({"x 3 5 5 5 3 ", "x 3 2 0 1 0 ", "8 10 10 9 8 8 "}));
    // A row past a column's end, any column other than these two, or a negative row gives nullopt
    // and no label.
    EXPECT_EQ(grid.voicing(kOpenColumn, 0), Voicing::parse("x 3 2 0 1 0 "));
    EXPECT_EQ(grid.voicing(kBarreColumn, 0), Voicing::parse("x 3 5 5 5 3 "));
    EXPECT_EQ(grid.voicing(kBarreColumn, 1), Voicing::parse("8 10 10 9 8 8 "));
    EXPECT_EQ(grid.voicing(kOpenColumn, 1), std::nullopt);
    EXPECT_FALSE(grid.hasLabel(kOpenColumn, 1));
    EXPECT_EQ(grid.voicing(kBarreColumn, 2), std::nullopt);
    EXPECT_EQ(grid.voicing(2, 0), std::nullopt);
    EXPECT_EQ(grid.voicing(kBarreColumn, -1), std::nullopt);
    // The label comes from the voicing's position: the lowest fret of "8 10 10 9 8 8" is 8.
    EXPECT_EQ(grid.label(kBarreColumn, 1), "8th position");

    // A list holding only a position-0 voicing leaves both columns empty and no labels.
    const PositionGrid empty = sortPositions(parsed({"x x x x 0 0 "}));
    EXPECT_TRUE(empty.ordered.empty());
    EXPECT_EQ(empty.rowCount(), 1) << "the grid keeps one empty row";
    EXPECT_FALSE(empty.hasLabel(kBarreColumn, 0));
}

TEST(SortPositions, EasiestFirstReordersOnlyWithinAPosition)
{
    const PositionGrid grid = sortPositions(
        parsed({"3 3 5 5 1 0 ", "x 3 2 0 1 0 ", "3 x 5 5 5 x ", "x 3 5 5 5 3 ", "3 3 5 5 5 3 ", "8 10 10 9 8 8 "}));
    // Before easing, ties at one position sort by text: "3 3 5 5 1 0" precedes "x 3 2 0 1 0" at
    // the 1st position, and the three 3rd-position shapes come in character order.
    EXPECT_EQ(lines(grid.ordered), (TextList{"3 3 5 5 1 0 ", "x 3 2 0 1 0 ", "3 3 5 5 5 3 ", "3 x 5 5 5 x ",
                                             "x 3 5 5 5 3 ", "8 10 10 9 8 8 "}));
    // easiestFirst scores each voicing against the given Neck but moves voicings only inside their
    // own position, so both label lists stay as they were.
    const PositionGrid easiest = easiestFirst(grid, Neck());
    // A shape no hand holds goes last; a muted inner string costs more than the full barre.
    EXPECT_EQ(lines(easiest.ordered), (TextList{"x 3 2 0 1 0 ", "3 3 5 5 1 0 ", "3 3 5 5 5 3 ", "x 3 5 5 5 3 ",
                                                "3 x 5 5 5 x ", "8 10 10 9 8 8 "}));
    EXPECT_EQ(easiest.openLabels, grid.openLabels);
    EXPECT_EQ(easiest.barreLabels, grid.barreLabels);
}

TEST(ChordPositions, CMajorOnTheChordsPage)
{
    const FretboardModel standard;
    const MemoryChartStore noCharts;
    // Type 0, no charts and standard tuning give the generated C major voicings: one open shape
    // and barre shapes at frets 3, 5, 8 and 10.
    const PositionGrid grid = chordPositions("Tmaj", "C", false, noCharts, 0, standard);
    EXPECT_EQ(column(grid, kOpenColumn), (std::vector<Cell>{{"1st position", "x 3 2 0 1 0 "}}));
    EXPECT_EQ(column(grid, kBarreColumn), (std::vector<Cell>{{"3rd position", "x 3 5 5 5 3 "},
                                                             {"5th position", "x x 5 5 5 8 "},
                                                             {"8th position", "8 10 10 9 8 8 "},
                                                             {"10th position", "x x 10 12 13 12 "}}));
}

TEST(ChordPositions, DropDMovesTheLowString)
{
    FretboardModel dropD;
    // With the low string at D, the 8th-position shape needs fret 10 there to still sound C: 38 +
    // 10 = 48, the same as 40 + 8 in standard tuning. The open C shape mutes that string and is
    // unchanged.
    dropD.setTuning(Tuning::parse("E,B,G,D,A,D,x"));
    const PositionGrid grid = chordPositions("Tmaj", "C", false, MemoryChartStore(), 0, dropD);
    const auto barre = column(grid, kBarreColumn);
    EXPECT_NE(std::find(barre.begin(), barre.end(), Cell{"8th position", "10 10 10 9 8 8 "}), barre.end());
    EXPECT_EQ(column(grid, kOpenColumn), (std::vector<Cell>{{"1st position", "x 3 2 0 1 0 "}}));
}

TEST(ChordPositions, ChartOfTmadd2add4OnDSharp)
{
    MemoryChartStore store;
    // The chart's fret lines become the voicings, sorted by lowest fret: "x 6 3 3 7 4" is 3rd
    // position, and the two shapes at 11 keep text order. None has an open string, so the open
    // column is empty.
    store.setChart("Tmadd2add4", "#D", kDSharpMadd2add4Chart);
    const PositionGrid grid = chordPositions("Tmadd2add4", "#D", true, store, 0, FretboardModel());
    EXPECT_TRUE(grid.openLabels.empty());
    EXPECT_EQ(column(grid, kBarreColumn), (std::vector<Cell>{{"3rd position", "x 6 3 3 7 4 "},
                                                             {"6th position", "x 6 6 10 7 6 "},
                                                             {"8th position", "11 8 8 11 9 x "},
                                                             {"11th position", "11 11 13 11 11 13 "},
                                                             {"11th position", "11 11 x 11 11 13 "}}));
}

TEST(StoredChartStore, MarkersIntroduceChartsAndEmptyFields)
{
    // Each string is a whole file. A bracketed marker starts a record that runs to the next
    // marker, so the Tmadd2add4 E marker followed at once by another marker is an empty field.
    // Both CRLF and bare LF line ends are read.
    const StoredChartStore store(std::vector<std::string>{"[Tmadd2add4 #D]\r\n" + std::string(kDSharpMadd2add4Chart) +
                                                              "[Tmadd2add4 E]\r\n[Tsus4 C]\r\n Csus4\r\n",
                                                          "[Tm C]\n Cm\n x 3 5 5 4 3\n"});
    // keys lists each key once, in the order first met across the files.
    EXPECT_EQ(store.keys(), (TextList{"Tmadd2add4", "Tsus4", "Tm"}));
    EXPECT_EQ(store.chartText("Tmadd2add4", "#D"), kDSharpMadd2add4Chart);
    EXPECT_EQ(store.chart("Tmadd2add4", "#D"), chartLines(kDSharpMadd2add4Chart));
    EXPECT_EQ(store.chart("Tsus4", "C"), TextList{" Csus4"});
    EXPECT_EQ(store.chart("Tm", "C"), (TextList{" Cm", " x 3 5 5 4 3"}));
    // Lookups match key and root exactly: a flat spelling of the stored sharp root, a lower-case
    // key, a shorter key, or another root finds nothing.
    for (const auto& [key, root] :
         {std::pair{"Tmadd2add4", "E"}, {"Tmadd2add4", "bE"}, {"tmadd2add4", "#D"}, {"Tmadd2", "#D"}, {"Tsus4", "D"}})
        EXPECT_TRUE(store.chart(key, root).empty()) << key << " " << root;

    // An empty field falls back to the generated voicings.
    EXPECT_EQ(chartVoicings(store, "Tmadd2add4", "E"), generateVoicings("Tmadd2add4", "E"));
    // voicings rewrites the record's fret lines to single spaces with a trailing space, and gives
    // nullopt both for an empty field and for a missing record.
    EXPECT_EQ(store.voicings("Tm", "C"), parsed({"x 3 5 5 4 3 "}));
    EXPECT_EQ(store.voicings("Tmadd2add4", "E"), std::nullopt);
    EXPECT_EQ(store.voicings("Tmadd2", "#D"), std::nullopt);
}

TEST(ChartVoicings, OnlyTheSixStringLinesOfAChartAreVoicings)
{
    // Only the five fret lines are taken, in the order they appear; the title, the spelling, the M
    // and O marks and the shapes count are skipped.
    const std::optional<Voicings> read = readChartVoicings(chartLines(kDSharpMadd2add4Chart));
    ASSERT_TRUE(read);
    EXPECT_EQ(lines(*read), (TextList{"11 11 13 11 11 13 ", "11 8 8 11 9 x ", "x 6 3 3 7 4 ", "x 6 6 10 7 6 ",
                                      "11 11 x 11 11 13 "}));
    // Six words but no frets, fewer or more than six, or a fret past the chart's.
    EXPECT_EQ(readChartVoicings({" Spelling: 1, 3, 5, 7, 9", " x 3 2 0 1", " 1 x 3 2 0 1 0", " x 15 14 14 14 12"}),
              Voicings{});
    // No lines at all gives nullopt, while lines of which none qualifies give an empty list; the
    // same split appears below, where a chart with lines but no fret line yields no voicings
    // instead of generated ones.
    EXPECT_EQ(readChartVoicings({}), std::nullopt);
}

TEST(StoredChartStore, ReadsItsFilesOnTheFirstQuestionOnly)
{
    // The loader counts its calls: building the store doesn't call it, and two questions call it
    // only once.
    int loads = 0;
    const StoredChartStore store([&loads] {
        ++loads;
        return std::vector<std::string>{"[Tmaj C]\r\n C\r\n"};
    });
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(store.chart("Tmaj", "C"), TextList{" C"});
    EXPECT_EQ(store.keys(), TextList{"Tmaj"});
    EXPECT_EQ(loads, 1);
}

TEST(StoredChartStore, RefusesFilesThatAreNotChartsUnderMarkers)
{
    // Each text breaks the layout in one way: a line before any marker, a marker without a root, a
    // root the store refuses such as H or bD, an unclosed marker, an empty key, or the same marker
    // twice.
    for (const char* text : {" C\r\n", "[Tmaj]\r\n", "[Tmaj H]\r\n", "[Tmaj bD]\r\n", "[Tmaj C\r\n", "[ C]\r\n",
                             "[Tmaj C]\r\n C\r\n[Tmaj C]\r\n"}) {
        const StoredChartStore store(std::vector<std::string>{text});
        // Loading waits for the first question, so the error comes from chart, not from the
        // constructor.
        EXPECT_THROW(store.chart("Tmaj", "C"), std::invalid_argument) << text;
    }
}

TEST(ChordPositions, ChordsPlusFallsBackOnlyWhenTheChartHasNoLine)
{
    MemoryChartStore store;
    store.setChart("Tsus4", "C", " Csus4\r\n ======\r\n M\r\n x 3 3 0 1 1\r\nshapes:  1\r\n");
    store.setChart("Tsus4", "G", "");
    store.setChart("Tm", "C", " Cm\r\n ===\r\nshapes:  0\r\n"); // lines, but no voicing line
    const FretboardModel standard;

    // Fallback to generateVoicings happens only for an empty field or a missing record; a chart
    // with lines but no fret line gives no voicings at all, as the empty Tm grid shows.
    EXPECT_EQ(chartVoicings(store, "Tsus4", "G"), generateVoicings("Tsus4", "G")) << "empty field";
    EXPECT_EQ(chartVoicings(store, "T13b9", "D"), generateVoicings("T13b9", "D")) << "no record";
    EXPECT_EQ(chartVoicings(store, "Tsus4", "C"), parsed({"x 3 3 0 1 1 "}));
    EXPECT_TRUE(chordPositions("Tm", "C", true, store, 0, standard).ordered.empty());
    // For a chord with no record, the chart flag makes no difference to the grid.
    EXPECT_EQ(chordPositions("T13b9", "A", true, store, 0, standard).ordered,
              chordPositions("T13b9", "A", false, store, 0, standard).ordered);
    EXPECT_EQ(lines(chordPositions("Tsus4", "C", true, store, 0, standard).ordered), TextList{"x 3 3 0 1 1 "});
    // A bE root throws out_of_range here, although that spelling only found nothing in the store's
    // own lookups.
    EXPECT_THROW(chartVoicings(store, "Tsus4", "bE"), std::out_of_range);
}

TEST(ChordPositions, RunsOfBlanksCountAsOneVoicing)
{
    MemoryChartStore store;
    // The two lines differ only in spacing, so they count as one voicing; the grid also holds "x 0
    // 2 2 2 0" in the open column at the 2nd position.
    store.setChart("Tmaj", "A", " x  12 14 14 14 12\n x 12 14 14 14 12\n");
    const PositionGrid grid = chordPositions("Tmaj", "A", true, store, 0, FretboardModel());
    EXPECT_EQ(lines(grid.ordered), (TextList{"x 0 2 2 2 0 ", "x 12 14 14 14 12 "}));
    EXPECT_EQ(grid.openLabels, TextList{"2nd position"});
}

TEST(ChordPositions, InstrumentsGetLinesOfTheirOwnStrings)
{
    struct Case {
        // type goes in as chordPositions' fifth argument, tokens is the string count every voicing
        // must have (0 leaves it unchecked), and topMuted requires slots 1 and 2 to be muted.
        int type;
        const char* tuning;
        std::size_t tokens;
        bool topMuted;
    };
    const Case cases[] = {
        {6, "x,x,G,D,A,E,x", 6, true}, {7, "x,x,G,D,A,E,B", 0, true}, // six- and seven-token lines
        {7, "x,x,G,D,A,D,A", 0, true}, {8, "E,B,G,D,A,E,B", 0, false}, {5, "E,B,G,D,A,E,x", 6, false},
    };
    for (const Case& c : cases) {
        FretboardModel model;
        model.setTuning(Tuning::parse(c.tuning));
        // Every chord type in the catalogue, rooted on E, is built for each case, and no voicing
        // may reach past fret 25; a voicing with no fretted string counts as 0.
        for (const ChordType& type : chordTypes()) {
            const PositionGrid grid = chordPositions(type.key, "E", false, MemoryChartStore(), c.type, model);
            for (const Voicing& voicing : grid.ordered) {
                const std::string line = voicing.line();
                if (c.tokens != 0) {
                    EXPECT_EQ(voicing.stringCount(), static_cast<int>(c.tokens)) << line;
                }
                if (c.topMuted) {
                    EXPECT_TRUE(!voicing.fret(1) && !voicing.fret(2)) << line;
                }
                EXPECT_LE(voicing.highestFret().value_or(0), 25) << c.type << " " << type.key << ": " << line;
            }
        }
    }
}

} // namespace
} // namespace fretlore
