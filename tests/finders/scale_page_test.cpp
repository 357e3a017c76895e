/*
 * Tests the text behind the scale page: scaleFormulaPanel's eight rows, equivalentScales' rows
 * grouped by note, and scaleCaption. The expected equivalent rows come from the groups helper, so
 * each test only lists notes and their scale names. Every check compares whole results. An unknown
 * scale gives empty formula rows and no equivalent rows.
 */
#include "finders/scale_page.h"

#include <gtest/gtest.h>

namespace fretlore {
namespace {

TEST(ScaleFormulaPanel, FourFormsOfTheFormula)
{
    // Each field holds the expected text of one value row. The unknown scale expects all four rows
    // empty while the captions stay.
    struct Case {
        const char* scale;
        const char* root;
        const char* formula;
        const char* chromatic;
        const char* halfSteps;
        const char* notes;
    };
    const Case cases[] = {
        {"Major (Ionian)", "C", "1,2,3,4,5,6,7", "1,3,5,6,8,10,12", "2,2,1,2,2,2,1", "C,D,E,F,G,A,B"},
        {"Dorian", "D", "1,2,b3,4,5,6,b7", "1,3,4,6,8,10,11", "2,1,2,2,2,1,2", "D,E,F,G,A,B,C"},
        // The chromatic row is the key on C whatever the root; the half-steps follow the root.
        {"Blues Scale", "A", "1,b3,4,b5,5,b7", "1,4,6,7,8,11", "3,2,1,1,3,2", "A,C,D,bE,E,G"},
        {"Major (Ionian)", "F", "1,2,3,4,5,6,7", "1,3,5,6,8,10,12", "2,2,1,2,2,2,1", "F,G,A,#A,C,D,E"},
        {"Chromatic", "#G", "1,b2,2,b3,3,4,b5,5,b6,6,b7,7", "1,2,3,4,5,6,7,8,9,10,11,12", "1,1,1,1,1,1,1,1,1,1,1,1",
         "#G,A,#A,B,C,#C,D,#D,E,F,bG,G"},
        {"No such scale", "C", "", "", "", ""},
    };
    // The panel alternates caption and value rows. Even indices 0, 2, 4 and 6 are the fixed
    // captions. Odd indices 1, 3, 5 and 7 carry the scale-dependent text checked against the case.
    for (const auto& c : cases) {
        const auto rows = scaleFormulaPanel(c.scale, c.root);
        EXPECT_EQ(rows[0], "Formula in degrees of Major scale");
        EXPECT_EQ(rows[2], "Formula in degrees of Chromatic scale");
        EXPECT_EQ(rows[4], "Formula in  half-steps (frets)");
        EXPECT_EQ(rows[6], "Notes");
        EXPECT_EQ(rows[1], c.formula) << c.scale << " on " << c.root;
        EXPECT_EQ(rows[3], c.chromatic) << c.scale << " on " << c.root;
        EXPECT_EQ(rows[5], c.halfSteps) << c.scale << " on " << c.root;
        EXPECT_EQ(rows[7], c.notes) << c.scale << " on " << c.root;
    }
}

// Builds the expected equivalentScales result. Each note adds one row per scale with the flag
// false, and a " ", " " row flagged true goes between groups. For example, {A,{Blues
// Scale}},{C,{Major Blues Scale}} gives three rows: A/Blues Scale, the separator, then C/Major
// Blues Scale.
std::vector<EquivalentScaleRow> groups(std::initializer_list<std::pair<const char*, TextList>> notesAndScales)
{
    std::vector<EquivalentScaleRow> rows;
    for (const auto& [note, scales] : notesAndScales) {
        // Checking for an empty list keeps a separator from coming before the first group. No
        // separator follows the last group either.
        if (!rows.empty())
            rows.push_back({" ", " ", true});
        for (const auto& scale : scales)
            rows.push_back({note, scale, false});
    }
    return rows;
}

TEST(EquivalentScales, GroupsPerNoteWithSeparatorsBetween)
{
    // A is the only note with two scales here, so its group spans two rows before B's separator.
    EXPECT_EQ(equivalentScales("Major (Ionian)", "C"), groups({{"C", {"Major (Ionian)"}},
                                                               {"D", {"Dorian"}},
                                                               {"E", {"Phrygian"}},
                                                               {"F", {"Lydian"}},
                                                               {"G", {"Mixolydian"}},
                                                               {"A", {"Aeolian (Natural minor)", "Ethiopian"}},
                                                               {"B", {"Locrian"}}}));

    EXPECT_EQ(equivalentScales("Whole Tone", "C"), groups({{"C", {"Whole Tone"}},
                                                           {"D", {"Whole Tone"}},
                                                           {"E", {"Whole Tone"}},
                                                           {"#F", {"Whole Tone"}},
                                                           {"#G", {"Whole Tone"}},
                                                           {"bB", {"Whole Tone"}}}));

    // Notes keep the spelling of their degree; a note under which no scale exists gets no group
    // and no separator (the pentatonic's third, E).
    EXPECT_EQ(equivalentScales("Major Pentatonic", "C"), groups({{"C", {"Major Pentatonic", "Mongolian"}},
                                                                 {"D", {"Egyptian"}},
                                                                 {"G", {"Chinese"}},
                                                                 {"A", {"minor Pentatonic"}}}));
    EXPECT_EQ(equivalentScales("Blues Scale", "A"), groups({{"A", {"Blues Scale"}}, {"C", {"Major Blues Scale"}}}));
}

TEST(EquivalentScales, SingleGroupAndUnknownScale)
{
    // A scale found only on its own root: no separator at all.
    EXPECT_EQ(equivalentScales("Enigmatic", "E"), groups({{"E", {"Enigmatic"}}}));
    // An unknown scale yields an empty list, not even a separator.
    EXPECT_TRUE(equivalentScales("No such scale", "C").empty());
}

TEST(ScaleCaption, RootBlankName)
{
    // The root and name are joined by one space, and the name keeps its inner spaces and slash
    // unchanged.
    EXPECT_EQ(scaleCaption("C", "Major (Ionian)"), "C Major (Ionian)");
    EXPECT_EQ(scaleCaption("#F", "Half / Whole Diminished"), "#F Half / Whole Diminished");
}

} // namespace
} // namespace fretlore
