/*
 * Spot-checks the tuning preset catalogue: row contents, category text with its trailing blank,
 * the runs of rows that belong to one instrument, the seven-slot tuning string built from a row,
 * and range errors for rows and note lists. Rows are addressed by index from 0 to 56.
 */
#include "music/tunings.h"

#include "music/pitch.h"
#include "music/text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

// Samples rows across every category, with the exact stored text of each.
TEST(TuningCatalogue, StoredOrderSpotChecks)
{
    struct Row {
        int row;
        const char* name;
        const char* category;
        const char* notes;
    };
    const Row rows[] = {
        {0, "7 String Standard", "guitar 7", "B,E,A,D,G,B,E"},
        {5, "Bass 7", "bass 7 ", "#F,B,E,A,D,G,C"},
        {6, "Bass 4 Standard", "bass 4 ", "E,A,D,G"},
        {13, "Bass 5", "bass 5 ", "#F,B,E,A,D"},
        {14, "Standard", "standard", "E,A,D,G,B,E"},
        {15, "Morvane (half down)", "drop", "bE,bA,bD,bG,bB,bE"},
        {29, "DadGad", "modal", "D,A,D,G,A,D"},
        {32, "Open bD", "slide", "bD,bA,bD,F,bA,bD"},
        {39, "Open E7", "slide", "E,B,E,#G,B,#D"},
        {53, "Taro Patch", "slack key", "D,G,D,G,B,D"},
        {56, "Bass 6 (fourths)", "bass 6 ", "E,A,D,G,C,F"},
    };
    // Exactly 57 presets, rows 0 to 56.
    ASSERT_EQ(tunings().size(), 57u);
    for (const Row& r : rows) {
        const TuningPreset& t = tuningAt(r.row);
        EXPECT_EQ(t.name, r.name) << r.row;
        EXPECT_EQ(t.category, r.category) << r.row;
        EXPECT_EQ(t.notes, r.notes) << r.row;
    }
}

TEST(TuningCatalogue, OnlyTheBassCategoriesEndWithABlank)
{
    for (int row = 0; row < kTuningCount; ++row) {
        const TuningPreset& t = tuningAt(row);
        // Bass presets are rows 4 to 13 and 54 onward; only their category text keeps a trailing
        // blank.
        const bool bass = (row >= 4 && row <= 13) || row >= 54;
        EXPECT_EQ(t.category.ends_with(' '), bass) << row;
        EXPECT_FALSE(trimmedCategory(t).ends_with(' ')) << row;
        // trimmedCategory only strips the end, so what it returns is always a prefix of the stored
        // category.
        EXPECT_EQ(t.category.starts_with(trimmedCategory(t)), true) << row;
    }
}

// Every row of a run fits the instrument of that run, and every entry is a note name.
TEST(TuningCatalogue, RunsCoverTheCatalogueAndFitTheirInstruments)
{
    struct RunCase {
        TuningRun run;
        std::size_t strings;
    };
    // Each run names a span of rows and the number of strings every row in that span must list.
    const RunCase runs[] = {{kSevenStringRun, 7}, {kFourStringBassRun, 4}, {kFiveStringBassRun, 5}, {kGuitarRun, 6}};
    int covered = 0;
    for (const RunCase& c : runs) {
        // The counts of the four runs must add up to the whole catalogue.
        covered += c.run.count();
        for (int row = c.run.first; row <= c.run.last; ++row) {
            const TextList notes = splitAt(tuningAt(row).notes, ",");
            EXPECT_EQ(notes.size(), c.strings) << row;
            for (const auto& note : notes)
                EXPECT_TRUE(isNoteName(note)) << row << " " << note;
        }
    }
    EXPECT_EQ(covered, kTuningCount);
    // 43 guitar rows leave 14 for the seven-string and bass runs.
    EXPECT_EQ(kGuitarRun.count(), 43);
}

TEST(TuningCatalogue, TuningStringsAreHighStringFirstAndPaddedToSevenSlots)
{
    struct Case {
        int row;
        const char* tuning;
    };
    // Notes are stored lowest string first ("E,A,D,G"); the tuning string reverses them so slot 1
    // holds the highest string, and fills the slots without a string with "x". The four bass
    // strings land in slots 3 to 6, so slots 1, 2 and 7 are "x".
    const Case cases[] = {
        {6, "x,x,G,D,A,E,x"},        // Bass 4 Standard
        {8, "x,x,C,G,D,A,x"},        // Bass 4 Tenor
        {10, "x,x,G,D,A,E,B"},       // Bass 5 Standard
        {13, "x,x,D,A,E,B,#F"},      // Bass 5, sharp kept
        {14, "E,B,G,D,A,E,x"},       // Standard
        {15, "bE,bB,bG,bD,bA,bE,x"}, // Morvane (half down): flats kept
        {16, "E,B,G,D,A,D,x"},       // Drop D
        {0, "E,B,G,D,A,E,B"},        // 7 String Standard
        {5, "C,G,D,A,E,B,#F"},       // Bass 7
        {55, "G,D,A,E,B,#F,x"},      // Bass 6 on a six-string neck
    };
    for (const Case& c : cases)
        EXPECT_EQ(tuningStringOfRow(c.row), c.tuning) << c.row;
}

TEST(TuningCatalogue, RowsAndNoteCountsOutsideTheTableFail)
{
    EXPECT_THROW(tuningAt(-1), std::out_of_range);
    EXPECT_THROW(tuningAt(57), std::out_of_range);
    EXPECT_THROW(tuningStringOfRow(57), std::out_of_range);
    // A note list of three, eight or no notes is refused with std::out_of_range.
    EXPECT_THROW(tuningString("E,A,D"), std::out_of_range);
    EXPECT_THROW(tuningString("B,E,A,D,G,B,E,A"), std::out_of_range);
    EXPECT_THROW(tuningString(""), std::out_of_range);
}

} // namespace
} // namespace fretlore
