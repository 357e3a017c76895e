/*
 * Exercises EditedChord and nameEditedChord. EditedChord holds seven degree rows, each with
 * present, flat and sharp flags, loads a formula into them and writes them back as
 * comma-terminated text. nameEditedChord names those rows against the chord catalogue for a root.
 * Its result carries the name, the caption with the root, the reset link, the edited formula and
 * its notes, the chord found on another note, and a formula panel.
 */
#include "chords/edited_chord.h"

#include "music/chords.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

TEST(EditedChord, LoadsAFormulaAndWritesItBack)
{
    struct Case {
        const char* formula;
        const char* back;
    };
    const Case cases[] = {
        {"1,3,5", "1,3,5,"},
        {"1,b3,5,b7", "1,b3,5,b7,"},
        // 9, 11 and 13 fold onto the rows 2, 4 and 6; optional tones count.
        {"1,3,5,9", "1,2,3,5,"},
        {"1,3,(5),7,(9),11", "1,2,3,4,5,7,"},
        {"1,b3,5,b7,9,11,13", "1,2,b3,4,5,6,b7,"},
        {"1,3,5,b7,#9", "1,#2,3,5,b7,"},
        {"1,3,#5,b7,b9", "1,b2,3,#5,b7,"},
        {"", ""},
    };
    // A fresh chord is made for each case, so the rows set by one formula start from nothing.
    for (const Case& c : cases) {
        EditedChord chord;
        chord.load(c.formula);
        EXPECT_EQ(chord.formula(), c.back) << c.formula;
    }

    EditedChord chord;
    chord.load("1,3,5,b7");
    chord.load("1,4,5");
    EXPECT_EQ(chord.formula(), "1,4,5,") << "loading clears the rows first";
}

TEST(EditedChord, PressesOnARow)
{
    EditedChord chord;
    chord.load("1,3,5");
    chord.toggleFlat(3);
    // Flags read present, flat, sharp. Pressing sharp clears the flat, and a second sharp press
    // returns the plain degree.
    EXPECT_EQ(chord.row(3), (DegreeFlags{true, true, false}));
    EXPECT_EQ(chord.formula(), "1,b3,5,");
    chord.toggleSharp(3);
    EXPECT_EQ(chord.row(3), (DegreeFlags{true, false, true}));
    chord.toggleSharp(3);
    EXPECT_EQ(chord.row(3), (DegreeFlags{true, false, false}));

    // A flattened degree that is not present adds nothing until it is.
    chord.toggleFlat(7);
    EXPECT_EQ(chord.formula(), "1,3,5,");
    chord.togglePresent(7);
    EXPECT_EQ(chord.formula(), "1,3,5,b7,");
    chord.togglePresent(7);
    EXPECT_EQ(chord.formula(), "1,3,5,");

    // Rows run from 1 to 7; any other index throws.
    EXPECT_THROW(chord.toggleFlat(0), std::out_of_range);
    EXPECT_THROW(chord.togglePresent(8), std::out_of_range);
}

TEST(EditedChord, DegreesWithoutAPlainName)
{
    EditedChord chord;
    chord.togglePresent(1);
    chord.toggleFlat(1);
    chord.togglePresent(3);
    chord.toggleSharp(3);
    chord.togglePresent(4);
    chord.toggleFlat(4);
    chord.togglePresent(7);
    chord.toggleSharp(7);
    // Each altered degree is written as the plain degree it sounds, kept in row order 1,3,4,7. So
    // b1, a half-step under the root, is 7; #3 is 4; b4 is 3; and #7 is the octave, 1.
    EXPECT_EQ(chord.formula(), "7,4,3,1,");
}

// Loads the catalogue formula of the type, applies the optional edit, then names the result with
// the given root and the type as the reset target.
EditedChordNaming named(const char* type, const char* root, void (*edit)(EditedChord&) = nullptr)
{
    EditedChord chord;
    chord.load(chordFormula(type));
    if (edit)
        edit(chord);
    return nameEditedChord(chord, root, type);
}

TEST(EditedChordNaming, CaptionsAndTheResetLink)
{
    struct Case {
        const char* type;
        const char* root;
        void (*edit)(EditedChord&);
        const char* name;
        const char* caption;
        const char* reset; // empty: the link is hidden
    };
    const Case cases[] = {
        {"Tmaj", "C", nullptr, "Tmaj", "C maj", ""},
        {"Tmaj", "C", [](EditedChord& c) { c.toggleFlat(3); }, "Tm", "C m", "reset to C maj"},
        {"Tmaj7", "C", [](EditedChord& c) { c.togglePresent(5); }, "Tmaj7 (no5th)", "C maj7 (no5th)",
         "reset to C maj7"},
        // Types named first by another entry show the link before any edit.
        {"Tsus4", "C", nullptr, "Tadd4 (no3rd)", "C add4 (no3rd)", "reset to C sus4"},
        {"Tadd9", "C", nullptr, "Tadd2", "C add2", "reset to C add9"},
        {"Tm7", "#F", nullptr, "Tm7", "#F m7", ""},
        // Nothing on the root: the notes are named on the first other note that gives a chord.
        {"Tmaj", "C",
         [](EditedChord& c) {
             // Dropping 3 and 5 and adding 4 leaves 1,4, that is C and F. No chord sits on C, but
             // on F the C is its fifth, giving F 5.
             c.togglePresent(3);
             c.togglePresent(5);
             c.togglePresent(4);
         },
         "no chord", "F 5", "reset to C maj"},
        // Nothing on any note.
        {"Tmaj", "C", [](EditedChord& c) { c.togglePresent(5); }, "no chord", "no chord", "reset to C maj"},
    };
    for (const Case& c : cases) {
        const EditedChordNaming n = named(c.type, c.root, c.edit);
        EXPECT_EQ(n.name, c.name) << c.type << " " << c.caption;
        EXPECT_EQ(n.caption, c.caption) << c.type;
        // The link counts as shown exactly when the case gives a non-empty reset caption.
        EXPECT_EQ(n.resetShown, *c.reset != '\0') << c.type << " " << c.caption;
        EXPECT_EQ(n.resetCaption, c.reset) << c.type << " " << c.caption;
    }
}

TEST(EditedChordNaming, AlternativeRootAndEmptyChord)
{
    const EditedChordNaming fifth = named("Tmaj", "C", [](EditedChord& c) {
        c.togglePresent(3);
        c.togglePresent(5);
        c.togglePresent(4);
    });
    EXPECT_EQ(fifth.formula, "1,4,");
    EXPECT_EQ(fifth.notes, (TextList{"C", "F"}));
    EXPECT_EQ(fifth.alternative, "F 5");

    // Only 1 and 3 remain, and neither of their notes gives a chord, so the alternative is also no
    // chord.
    const EditedChordNaming none = named("Tmaj", "C", [](EditedChord& c) { c.togglePresent(5); });
    EXPECT_EQ(none.alternative, "no chord");

    const EditedChordNaming empty = named("Tmaj", "C", [](EditedChord& c) { c.clear(); });
    EXPECT_EQ(empty.formula, "");
    EXPECT_TRUE(empty.notes.empty());
    // A cleared chord has no notes, so no alternative is named at all. The caption still reads no
    // chord and the reset link stays shown.
    EXPECT_EQ(empty.alternative, "");
    EXPECT_EQ(empty.caption, "no chord");
    EXPECT_TRUE(empty.resetShown);
}

TEST(EditedChordNaming, FormulaPanelOfTheName)
{
    // A chord type of the catalogue shows its own formula, optional tones and all.
    const EditedChordNaming maj11 = named("Tmaj11", "C");
    EXPECT_EQ(maj11.name, "Tmaj11");
    EXPECT_EQ(maj11.panel[1], "1,3,(5),7,(9),11");
    EXPECT_EQ(maj11.panel[3], "1,3,5,6,8,12");

    // Names with "no" in them show the edited formula.
    const EditedChordNaming noFifth = named("Tmaj7", "D", [](EditedChord& c) { c.togglePresent(5); });
    EXPECT_EQ(noFifth.panel[0], "Formula in degrees of D Major scale");
    // With the fifth gone, the chromatic row is 1,5,12. The successive row is 5-1=4, 12-5=7 and
    // 13-12=1, and the notes are D, #F and #C.
    EXPECT_EQ(noFifth.panel[1], "1,3,7");
    EXPECT_EQ(noFifth.panel[3], "1,5,12");
    EXPECT_EQ(noFifth.panel[5], "4,7,1");
    EXPECT_EQ(noFifth.panel[7], "D,#F,#C");

    const EditedChordNaming empty = named("Tmaj", "C", [](EditedChord& c) { c.clear(); });
    // An empty chord leaves the value rows blank while the labels still carry the root.
    EXPECT_EQ(empty.panel[1], "");
    EXPECT_EQ(empty.panel[7], "");
    EXPECT_EQ(empty.panel[2], "Formula in degrees of C Chromatic scale");
}

} // namespace
} // namespace fretlore
