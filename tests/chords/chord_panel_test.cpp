/*
 * Checks the helpers behind the chord formula panel. These are comma trimming, the eight
 * label/value rows that chordFormulaPanel builds for a chord type and root, and missingChordTones
 * with its caption. missingChordTones compares the notes a voicing sounds on a standard fretboard
 * model against the panel's rows.
 */
#include "chords/chord_panel.h"
#include "music/chord_names.h"

#include "fretboard/model.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

TEST(TrimCommas, EndsAndRuns)
{
    // Leading and trailing commas are dropped and inner runs collapse to one, so an empty or
    // all-comma input gives an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1,5,8,12,", "1,5,8,12"}, {",,1,,,5,", "1,5"}, {"", ""}, {",,,", ""}, {"C,E", "C,E"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(trimCommas(in), out) << in;
}

TEST(ChordFormulaPanel, RowsOfAChordType)
{
    // Even rows are labels and odd rows values. The chromatic row counts half-steps from the root
    // as 1, so E is 5, G is 8 and B is 12. The successive row takes the differences 4,3,4 and
    // closes the octave with 13-12=1.
    EXPECT_EQ(
        chordFormulaPanel("Tmaj7", "C"),
        (FormulaPanelRows{"Formula in degrees of C Major scale", "1,3,5,7", "Formula in degrees of C Chromatic scale",
                          "1,5,8,12", "Successive half-steps(frets),zero on C", "4,3,4,1", "Notes", "C,E,G,B"}));

    const FormulaPanelRows eleven = chordFormulaPanel("Tmaj11", "#F");
    EXPECT_EQ(eleven[0], "Formula in degrees of #F Major scale");
    EXPECT_EQ(eleven[1], "1,3,(5),7,(9),11") << "the formula as stored, parentheses kept";
    // The 9th and 11th fold into one octave (15 becomes 3, 18 becomes 6) and the chromatic row is
    // sorted. The notes at row 7 keep the formula's own order.
    EXPECT_EQ(eleven[3], "1,3,5,6,8,12");
    EXPECT_EQ(eleven[7], "#F,#A,#C,F,#G,B");

    EXPECT_EQ(chordFormulaPanel("Tm", "#A")[7], "#A,bD,F") << "flat degrees spell flat";

    // An unknown type still fills the labels with the root but leaves every value row empty.
    const FormulaPanelRows unknown = chordFormulaPanel("Tnone", "D");
    EXPECT_EQ(unknown[4], "Successive half-steps(frets),zero on D");
    for (int row : {1, 3, 5, 7})
        EXPECT_EQ(unknown[static_cast<std::size_t>(row)], "") << row;

    // The root must be spelled as a sharp or plain name; a flat-spelled root throws.
    EXPECT_THROW(chordFormulaPanel("Tmaj", "bB"), std::out_of_range);
}

TEST(MissingChordTones, NotesAndDegrees)
{
    struct Case {
        const char* key;
        const char* root;
        const char* voicing;
        const char* notes;
        const char* degrees;
    };
    const Case cases[] = {
        {"Tmaj", "C", "x 3 2 0 1 0 ", "", ""},
        {"Tmaj", "C", "x 3 2 x 1 x ", "G", "5th"},
        // Optional tones count as chord tones.
        {"Tmaj11", "C", "x 3 2 4 0 1 ", "D,G", "5th,9th"},
        // Sorted as text: 11 before 5.
        {"Tm11", "C", "x 3 1 3 3 x ", "F,G", "11th,5th"},
        // A flat-spelled tone is found under its sharp name, and named as the panel spells it.
        {"Tm", "C", "x 3 1 0 1 x ", "", ""},
        {"Tm", "C", "x 3 x 0 1 x ", "bE", "b3rd"},
        {"T7", "#F", "2 x x x x x ", "#A,#C,E", "3rd,5th,b7th"},
    };
    const FretboardModel standard;
    for (const Case& c : cases) {
        const FormulaPanelRows panel = chordFormulaPanel(c.key, c.root);
        // Each voicing is checked twice on the same panel: false asks for the missing tones as
        // note names, true as degree names.
        const TextList notes = standard.voicingNotes(Voicing::parse(c.voicing));
        EXPECT_EQ(missingChordTones(notes, c.root, panel, false), c.notes) << c.key << " " << c.voicing;
        EXPECT_EQ(missingChordTones(notes, c.root, panel, true), c.degrees) << c.key << " " << c.voicing;
    }
}

TEST(MissingChordTones, Caption)
{
    const FretboardModel standard;
    const TextList notes = standard.voicingNotes(Voicing::parse("x 3 2 x 1 x"));
    const FormulaPanelRows panel = chordFormulaPanel("Tmaj", "C");
    EXPECT_EQ(missingTonesCaption(missingChordTones(notes, "C", panel, true)), "(without 5th)");
    EXPECT_EQ(missingTonesCaption(missingChordTones(notes, "C", panel, false)), "(without G)");
    EXPECT_EQ(missingTonesCaption(""), "");
}

} // namespace
} // namespace fretlore
