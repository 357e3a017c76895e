/*
 * Tests ScaleChordsTable, a grid whose row 0 holds the scale's notes as column headings. Each
 * later row is one chord type, and each cell names that chord on its column's note. fits says
 * whether every chord tone lies in the scale. The constructor's last flag picks the basic list of
 * 12 types or the full catalogue of 63. Also tested are chordFitsScale, which works from a note
 * list; selectScaleChord, which turns a cell into its chord; and scaleChordsCaption.
 */
#include "finders/scale_chords.h"

#include "music/scales.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

namespace fretlore {
namespace {

// Row r holds chordTypes()[r-1] because row 0 is the header. A missing type adds a non-fatal
// failure and returns -1, and a later fits or text call with -1 throws out_of_range.
int rowOf(const ScaleChordsTable& table, std::string_view chordType)
{
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.chordTypes().at(static_cast<std::size_t>(row - 1)) == chordType)
            return row;
    ADD_FAILURE() << chordType << " not in the table";
    return -1;
}

// The columns whose cell fits, as their notes.
std::set<std::string> fittingColumns(const ScaleChordsTable& table, int row)
{
    // A set makes the comparison independent of column order.
    std::set<std::string> notes;
    for (int column = 0; column < table.columnCount(); ++column)
        if (table.fits(column, row))
            notes.insert(table.text(column, 0));
    return notes;
}

TEST(ScaleChordsTable, MajorOnCWithTheBasicChords)
{
    // false selects the basic list: 12 chord types plus the header row gives 13 rows.
    const ScaleChordsTable table("Major (Ionian)", "C", false);
    ASSERT_EQ(table.columnCount(), 7);
    ASSERT_EQ(table.rowCount(), 13);
    EXPECT_EQ(table.notes(), (TextList{"C", "D", "E", "F", "G", "A", "B"}));
    EXPECT_EQ(table.chordTypes(),
              (TextList{"Tmaj", "Tmaj7", "Tadd9", "Tm", "Tm7", "T7", "Tdim", "Tdim7", "Taug", "T5", "Tsus2", "Tsus4"}));

    // For example, T7 fits only on G, because G B D F all lie in C major. Tdim7 fits nowhere,
    // because a diminished seventh needs a note outside the scale on every root.
    const std::map<std::string, std::set<std::string>> fits = {
        {"Tmaj", {"C", "F", "G"}},
        {"Tmaj7", {"C", "F"}},
        {"Tadd9", {"C", "F", "G"}},
        {"Tm", {"D", "E", "A"}},
        {"Tm7", {"D", "E", "A"}},
        {"T7", {"G"}},
        {"Tdim", {"B"}},
        {"Tdim7", {}},
        {"Taug", {}},
        {"T5", {"C", "D", "E", "F", "G", "A"}},
        {"Tsus2", {"C", "D", "F", "G", "A"}},
        {"Tsus4", {"C", "D", "E", "G", "A"}},
    };
    for (const auto& [type, columns] : fits)
        EXPECT_EQ(fittingColumns(table, rowOf(table, type)), columns) << type;

    // Column 1 is D and column 4 is G, counting from C at 0.
    EXPECT_EQ(table.text(1, rowOf(table, "Tm7")), "Dm7");
    EXPECT_EQ(table.text(4, rowOf(table, "T7")), "G7");
    // Row 0 holds the note headings, so it has no chord to fit.
    for (int column = 0; column < table.columnCount(); ++column)
        EXPECT_FALSE(table.fits(column, 0)) << "the header never fits";
}

TEST(ScaleChordsTable, CellsNameTheChordOnFlatAndSharpNotes)
{
    // Column 2 of C Phrygian is bE. bE7 is bE G bB bD, all in the scale. bEmaj7 needs D, which the
    // scale lacks.
    const ScaleChordsTable phrygian("Phrygian", "C", true);
    EXPECT_EQ(phrygian.notes(), (TextList{"C", "bD", "bE", "F", "G", "bA", "bB"}));
    EXPECT_EQ(phrygian.text(2, rowOf(phrygian, "T7")), "bE7");
    EXPECT_TRUE(phrygian.fits(2, rowOf(phrygian, "T7")));
    EXPECT_EQ(phrygian.text(2, rowOf(phrygian, "Tmaj7")), "bEmaj7");
    EXPECT_FALSE(phrygian.fits(2, rowOf(phrygian, "Tmaj7")));
    const ScaleChordsTable lydian("Lydian", "C", true);
    // Column 3 of C Lydian is #F. Its m7b5 chord, #F A C E, lies wholly in the scale.
    EXPECT_EQ(lydian.text(3, rowOf(lydian, "Tm7b5")), "#Fm7b5");
    EXPECT_TRUE(lydian.fits(3, rowOf(lydian, "Tm7b5")));
}

TEST(ScaleChordsTable, FullListAndScrollBars)
{
    const ScaleChordsTable all("Dorian", "D", true);
    // The 63 catalogue types plus the header give 64 rows, in catalogue order.
    EXPECT_EQ(all.rowCount(), 64);
    for (std::size_t i = 0; i < chordTypes().size(); ++i)
        EXPECT_EQ(all.chordTypes()[i], chordTypes()[i].key);
    EXPECT_TRUE(all.showsVerticalScrollBar());
    EXPECT_FALSE(all.showsHorizontalScrollBar());
    // Extended chords reach into the second octave: Dm11 lies in D Dorian, Fmaj11 needs bB.
    EXPECT_TRUE(all.fits(0, rowOf(all, "Tm11")));
    EXPECT_FALSE(all.fits(3, rowOf(all, "Tmaj11")));

    // The same cell fits the same way in the short and the long list.
    const ScaleChordsTable basic("Dorian", "D", false);
    EXPECT_FALSE(basic.showsVerticalScrollBar());
    // Each basic type is looked up by name in the full table, since its row number there differs.
    for (int row = 1; row < basic.rowCount(); ++row) {
        const std::string type = basic.chordTypes().at(static_cast<std::size_t>(row - 1));
        for (int column = 0; column < basic.columnCount(); ++column)
            EXPECT_EQ(basic.fits(column, row), all.fits(column, rowOf(all, type))) << type << " column " << column;
    }

    // The column count equals the number of notes in the scale. A horizontal scroll bar appears
    // from 10 columns up.
    const std::vector<std::pair<const char*, int>> widths = {
        {"Chromatic", 12}, {"Blues variation 3", 9}, {"Bebop Major", 8}, {"Major Pentatonic", 5}};
    for (const auto& [scale, columns] : widths) {
        const ScaleChordsTable table(scale, "C", false);
        EXPECT_EQ(table.columnCount(), columns) << scale;
        EXPECT_EQ(table.showsHorizontalScrollBar(), columns >= 10) << scale;
    }
}

TEST(ScaleChordsTable, ChromaticFitsEverything)
{
    // Every pitch is in the chromatic scale, so every chord on every root fits.
    const ScaleChordsTable table("Chromatic", "E", true);
    for (int row = 1; row < table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column)
            EXPECT_TRUE(table.fits(column, row)) << table.text(column, row);
}

TEST(ScaleChordsTable, UnknownScaleAndOutOfRangeCells)
{
    // An unknown scale gives a table with no columns, and any cell access throws.
    const ScaleChordsTable none("No such scale", "C", false);
    EXPECT_EQ(none.columnCount(), 0);
    EXPECT_THROW(none.text(0, 0), std::out_of_range);

    const ScaleChordsTable table("Major (Ionian)", "C", false);
    // The valid range is columns 0 to 6 and rows 0 to 12, so 7 and 13 are each one past the end.
    EXPECT_THROW(table.text(7, 1), std::out_of_range);
    EXPECT_THROW(table.text(0, 13), std::out_of_range);
    EXPECT_THROW(table.fits(-1, 1), std::out_of_range);
    EXPECT_THROW(table.fits(0, -1), std::out_of_range);
    // selectScaleChord checks the range as well.
    EXPECT_THROW(selectScaleChord(table, 0, 13), std::out_of_range);
}

TEST(ChordFitsScale, PositionsAboveTheChordRoot)
{
    const std::string cMajor = "C,D,E,F,G,A,B";
    // Bm7b5 is B D F A, all in C major. Am7b5 needs bE, so it does not fit.
    EXPECT_TRUE(chordFitsScale(cMajor, "Tm7b5", "B"));
    EXPECT_FALSE(chordFitsScale(cMajor, "Tm7b5", "A"));
    // Roots and notes in either spelling.
    EXPECT_TRUE(chordFitsScale("bB,C,D,bE,F,G,A", "Tmaj7", "#D"));
    EXPECT_TRUE(chordFitsScale("#A,C,D,#D,F,G,A", "Tmaj7", "bE"));
    // An optional degree is a chord tone: the fifth G is all that C Hirajoshi lacks of Cmaj6/7.
    EXPECT_FALSE(chordFitsScale("C,E,F,A,B", "Tmaj6/7", "C"));
    EXPECT_TRUE(chordFitsScale("C,E,F,G,A,B", "Tmaj6/7", "C"));
    // A type the catalogue lacks has no notes to miss; an empty scale holds no chord.
    EXPECT_TRUE(chordFitsScale(cMajor, "Tnothing", "C"));
    EXPECT_FALSE(chordFitsScale("", "T5", "C"));
}

TEST(SelectScaleChord, FittingCellGivesTheChordNotDimCellsOrHeader)
{
    // Column 2 is the third note of C Phrygian, returned here as #D. Its major triad comes back as
    // #D G #A.
    const ScaleChordsTable phrygian("Phrygian", "C", false);
    const int maj = rowOf(phrygian, "Tmaj");
    const auto fitting = selectScaleChord(phrygian, 2, maj);
    EXPECT_EQ(fitting.chordType, "Tmaj");
    EXPECT_EQ(fitting.chordRoot, "#D");
    EXPECT_EQ(fitting.notes, (TextList{"#D", "G", "#A"}));

    // A cell that does not fit returns an empty type and no notes, but chordRoot still carries the
    // column's note.
    const auto dim = selectScaleChord(phrygian, 0, maj); // C major is not in C Phrygian
    EXPECT_EQ(dim.chordType, "");
    EXPECT_EQ(dim.chordRoot, "C");
    EXPECT_TRUE(dim.notes.empty());

    // The header cell returns an empty type and no notes.
    const auto header = selectScaleChord(phrygian, 1, 0);
    EXPECT_EQ(header.chordType, "");
    EXPECT_TRUE(header.notes.empty());

    const ScaleChordsTable major("Major (Ionian)", "C", false);
    // The notes run in chord order from the root, so the seventh C comes last.
    const auto dm7 = selectScaleChord(major, 1, rowOf(major, "Tm7"));
    EXPECT_EQ(dm7.chordType, "Tm7");
    EXPECT_EQ(dm7.notes, (TextList{"D", "F", "A", "C"}));
}

TEST(ScaleChordsCaption, ChordsFromRootAndScale)
{
    EXPECT_EQ(scaleChordsCaption("C", "Dorian"), "Chords from C Dorian");
    EXPECT_EQ(scaleChordsCaption("#G", "Whole Tone"), "Chords from #G Whole Tone");
}

} // namespace
} // namespace fretlore
