// The printed sheet of a progression: rows of whole bars as the lines of the chord text run, bar
// lines between them, and a cell in a box's place for a repeat, a rest or a chord without a voicing.

#include "chords/qt/built_in_charts.h"
#include "fretboard/neck.h"
#include "progressions/planner.h"
#include "progressions/progression_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fretlore {
namespace {

BarSheet sheetOf(const std::string& chords, VoicingFamily family = VoicingFamily::Shapes)
{
    static const auto charts = builtInChartStore();
    ProgressionSettings settings;
    settings.capo = 0;
    settings.family = family;
    return progressionSheet(planProgression(readProgression(chords), settings, Neck(), *charts),
                            "Song");
}

// Rows as "1 2 3 4 / 5 6": the bars of each row.
std::string rowsOf(const BarSheet& sheet)
{
    std::string text;
    for (const BarSheetRow& row : sheet.rows) {
        text += text.empty() ? "" : " / ";
        for (std::size_t i = 0; i < row.bars.size(); ++i)
            text += (i ? " " : "") + std::to_string(row.bars[i]);
    }
    return text;
}

TEST(ProgressionSheet, RowsHoldWholeBarsAsTheLinesRun)
{
    const struct {
        const char* chords;
        const char* rows;
    } cases[] = {
        // A line of six bars goes on after four; a line break starts a row.
        {"| C | G | Am | F | C | G |\n| Dm7 G7 | % | N.C. |", "1 2 3 4 / 5 6 / 7 8 9"},
        // Without bar lines each chord is a bar; the lines still make the rows.
        {"C G Am\nF C", "1 2 3 / 4 5"},
        // Two bars of four chords fill a row; the third goes on.
        {"| C D E F | G A B C | D |", "1 2 / 3"},
        // A bar is never split, however full.
        {"| C D E F G A B C D | E |", "1 / 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chords);
        const BarSheet sheet = sheetOf(c.chords);
        EXPECT_EQ(rowsOf(sheet), c.rows);
        for (const BarSheetRow& row : sheet.rows) {
            // A bar line before each bar and after the last; the cells between them, side by side.
            ASSERT_EQ(row.barLines.size(), row.bars.size() + 1);
            EXPECT_EQ(row.barLines.front(), 0.0);
            ASSERT_FALSE(row.cells.empty());
            EXPECT_DOUBLE_EQ(row.barLines.back(), row.cells.back().x + row.cells.back().width);
            EXPECT_LE(row.barLines.back(), 1.0 + 1e-9);
            for (std::size_t i = 1; i < row.cells.size(); ++i)
                EXPECT_DOUBLE_EQ(row.cells[i].x, row.cells[i - 1].x + row.cells[i - 1].width);
        }
    }
}

TEST(ProgressionSheet, CellsSitInTheirBarsAndLineUp)
{
    const BarSheet sheet = sheetOf("| C | G | Am | F |\n| Dm7 G7 | % | N.C. |\n| C D E F G A B C D |");
    ASSERT_EQ(sheet.rows.size(), 3u);
    EXPECT_EQ(sheet.title, "Song - C major");

    // Four one-chord bars take the four columns of the chord sheet's grid.
    const BarSheetRow& first = sheet.rows[0];
    EXPECT_EQ(first.barLines, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    ASSERT_EQ(first.cells.size(), 4u);
    for (const BarSheetCell& cell : first.cells)
        EXPECT_TRUE(cell.box && cell.text.empty());
    EXPECT_EQ(first.cells[2].box->name, "Am");

    // Two chords side by side in one bar, then a repeat and a rest, each in a box's place.
    const BarSheetRow& second = sheet.rows[1];
    EXPECT_EQ(second.barLines, (std::vector<double>{0, 0.5, 0.75, 1}));
    ASSERT_EQ(second.cells.size(), 4u);
    EXPECT_EQ(second.cells[1].box->name, "G7");
    EXPECT_EQ(second.cells[1].x, 0.25);
    EXPECT_FALSE(second.cells[2].box);
    EXPECT_EQ(second.cells[2].text, "%");
    EXPECT_EQ(second.cells[2].x, 0.5);
    EXPECT_EQ(second.cells[3].text, "N.C.");

    // A bar fuller than a row shares the width.
    const BarSheetRow& third = sheet.rows[2];
    EXPECT_EQ(third.barLines.size(), 2u);
    ASSERT_EQ(third.cells.size(), 9u);
    EXPECT_DOUBLE_EQ(third.cells[8].x, 8.0 / 9);
    EXPECT_DOUBLE_EQ(third.barLines.back(), 1.0);

    // A chord the family cannot voice keeps its place and says so.
    const BarSheet shells = sheetOf("| C | G7 |", VoicingFamily::Shell);
    ASSERT_EQ(shells.rows.size(), 1u);
    ASSERT_EQ(shells.rows[0].cells.size(), 2u);
    EXPECT_FALSE(shells.rows[0].cells[0].box);
    EXPECT_EQ(shells.rows[0].cells[0].text, "C");
    EXPECT_EQ(shells.rows[0].cells[0].note, "no voicing");
    EXPECT_TRUE(shells.rows[0].cells[1].box);
}

TEST(ProgressionSheet, PagesOfSixRows)
{
    std::string chords;
    for (int line = 0; line < 7; ++line)
        chords += "| C | G |\n";
    const BarSheet sheet = sheetOf(chords);
    EXPECT_EQ(sheet.rows.size(), 7u);
    EXPECT_EQ(sheet.pageCount(), 2);
    EXPECT_EQ(sheet.page(1).size(), 1u);
    EXPECT_THROW(sheet.page(2), std::out_of_range);
}

} // namespace
} // namespace fretlore
