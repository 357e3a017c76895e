/*
 * Tests the value types Note, NoteList, Tuning and Voicing: parsing their text forms, the text
 * they write back, equality, and the errors they raise on bad input. A note is an index from 1 (C)
 * to 12 (B) plus a spelling, written with the accidental before the letter. A tuning holds seven
 * slots, highest string first, and gives each open string an octave derived from the chain of
 * strings below it. A voicing reads frets from its last token, which is string 1.
 */
#include "music/note.h"
#include "music/tuning.h"
#include "music/voicing.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

TEST(Note, ParsesTheProgramsSpellingAndKeepsIt)
{
    struct Case {
        const char* name;
        int index;
        Spelling spelling;
    };
    // "#C" and "bD" share index 2 but keep their own spelling; naturals report Sharp.
    const Case cases[] = {{"C", 1, Spelling::Sharp}, {"#C", 2, Spelling::Sharp}, {"bD", 2, Spelling::Flat},
                          {"B", 12, Spelling::Sharp}, {"bB", 11, Spelling::Flat}};
    for (const auto& c : cases) {
        const Note note = Note::fromName(c.name);
        EXPECT_EQ(note.index(), c.index) << c.name;
        EXPECT_EQ(note.spelling(), c.spelling) << c.name;
        EXPECT_EQ(note.name(), c.name);
    }
    // The accidental must come before an upper-case letter, so "C#", "c" and "#E#" all fail.
    for (const char* bad : {"", "H", "C#", "c", "#E#", "x"}) {
        EXPECT_FALSE(Note::parse(bad)) << bad;
        EXPECT_THROW(Note::fromName(bad), std::out_of_range) << bad;
    }
    // Indexes run from 1 to 12, so 13 is refused.
    EXPECT_THROW(Note(13, Spelling::Sharp), std::out_of_range);
}

TEST(Note, EqualWhenSpelledAlike)
{
    EXPECT_EQ(Note::fromName("#C").respelled(Spelling::Flat), Note::fromName("bD"));
    // Equality compares spelling as well as index; samePitchClass compares the index only.
    EXPECT_NE(Note::fromName("#C"), Note::fromName("bD"));
    EXPECT_TRUE(Note::fromName("#C").samePitchClass(Note::fromName("bD")));
    EXPECT_EQ(Note(1, Spelling::Flat), Note(1, Spelling::Sharp)) << "a natural reads the same either way";
}

// crossesC tells whether rising from the low note to the high note passes C.
TEST(Note, CrossesCGoingUp)
{
    struct Case {
        const char* low;
        const char* high;
        bool crosses;
    };
    // Landing on C counts and leaving it does not (G to C is true, C to G is false); equal notes
    // count as a full octave up, so E to E and C to C both cross.
    const Case cases[] = {{"E", "A", false}, {"G", "C", true}, {"B", "E", true},   {"C", "G", false},
                          {"bB", "#C", true}, {"E", "E", true}, {"C", "C", true}, {"B", "C", true}};
    for (const auto& c : cases)
        EXPECT_EQ(crossesC(Note::fromName(c.low), Note::fromName(c.high)), c.crosses) << c.low << " to " << c.high;
}

TEST(NoteList, ReadAndWrittenWithCommas)
{
    // Empty fields are skipped, so "C,bE,,#F," holds three notes.
    const NoteList notes = parseNoteList("C,bE,,#F,");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(noteListText(notes), "C,bE,#F");
    EXPECT_EQ(noteListText(parseNoteList("")), "");
    // Any bad name fails the whole list.
    EXPECT_THROW(parseNoteList("C,H"), std::out_of_range);
}

TEST(Tuning, ParsesOpenStringsWithTheirOctaves)
{
    struct Case {
        const char* text;
        std::array<int, 7> octaves; // slots 1..7
    };
    // Octaves climb from the lowest present string by one each time the chain crosses C: in
    // standard tuning the low E is 1, A stays 1, D crosses to 2, G and B stay 2, and the high E
    // crosses to 3.
    const Case cases[] = {
        {"E,B,G,D,A,E,x", {3, 2, 2, 2, 1, 1, 1}},
        {"E,B,G,D,A,E,B", {3, 2, 2, 2, 1, 1, 0}},
        {"E,C,G,C,G,C,x", {4, 4, 3, 3, 2, 2, 2}}, // a low C starts an octave up
        {"x,x,G,D,A,E,x", {2, 2, 2, 2, 1, 1, 1}}, // absent slots carry their neighbour's octave
        {"bE,bB,bG,bD,bA,bE,x", {3, 2, 2, 2, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const Tuning tuning = Tuning::parse(c.text);
        EXPECT_EQ(tuning.text(), c.text);
        // A parsed tuning carries no capo.
        EXPECT_EQ(tuning.capo(), 0);
        for (int slot = 1; slot <= 7; ++slot)
            EXPECT_EQ(tuning.openOctave(slot), c.octaves[static_cast<std::size_t>(slot - 1)])
                << c.text << " slot " << slot;
    }
    const Tuning bass = Tuning::parse("x,x,G,D,A,E,x");
    // An "x" slot has no string.
    EXPECT_FALSE(bass.hasString(1));
    EXPECT_EQ(bass.open(3), Note::fromName("G"));
    // writes compares spelling, so a tuning written in flats does not write "#D".
    EXPECT_TRUE(Tuning::parse("bE,bB,bG,bD,bA,bE,x").writes("bE"));
    EXPECT_FALSE(Tuning::parse("bE,bB,bG,bD,bA,bE,x").writes("#D"));
    EXPECT_EQ(Tuning(), Tuning::standard());
    EXPECT_EQ(Tuning::reference().text(), "E,B,G,D,A,E,B");
    // Slots are numbered 1 to 7.
    EXPECT_THROW(bass.open(8), std::out_of_range);
}

// Anything but exactly seven entries, an unknown note name, or a bad octave suffix raises
// std::out_of_range.
TEST(Tuning, RefusesAnythingButSevenEntries)
{
    // The suffixes 0, 7 and 33, a suffix on "x", and a bare digit all fail.
    for (const char* bad : {"E,B,G,D,A,E", "E,B,G,D,A,E,x,x", "E,B,G,D,A,H,x", "E,B,G,D,A,E#,x", "",
                            "E,B,G0,D,A,E,x", "E,B,G7,D,A,E,x", "E,B,G,D,A,E,x3", "E,B,3,D,A,E,x", "E,B,G33,D,A,E,x"})
        EXPECT_THROW(Tuning::parse(bad), std::out_of_range) << bad;
}

TEST(Tuning, AStringOffTheChainCarriesItsOctaveAsAPlayerReadsIt)
{
    // Nashville: the G string an octave up. Only that entry names an octave, and only while it differs.
    const Tuning nashville = Tuning::parse("E,B,G4,D,A,E,x");
    // A written octave reads one above openOctave: "G4" gives openOctave 3 against the chain's 2.
    EXPECT_EQ(nashville.openOctave(3), 3);
    EXPECT_EQ(nashville.chainOctave(3), 2);
    EXPECT_EQ(nashville.openOctave(4), 2) << "the other strings keep the chain's octaves";
    EXPECT_EQ(nashville.text(), "E,B,G4,D,A,E,x");
    EXPECT_NE(nashville, Tuning::standard());
    // "E4", "G3" and "E2" match chain octaves 3, 2 and 1, so text() drops them.
    EXPECT_EQ(Tuning::parse("E4,B,G3,D,A,E2,x").text(), "E,B,G,D,A,E,x") << "the chain's own octaves";

    Tuning tuned = Tuning::standard();
    // Raising string 3 by one octave gives the same tuning as parsing "G4".
    tuned.setOpenOctave(3, 3);
    EXPECT_EQ(tuned, nashville);
    // Standard tuning has an "x" in slot 7, so no octave can be set there.
    EXPECT_THROW(tuned.setOpenOctave(7, 1), std::out_of_range) << "no seventh string";
    EXPECT_THROW(tuned.setOpenOctave(1, kHighestOpenOctave + 1), std::out_of_range);
    EXPECT_THROW(tuned.setOpenOctave(1, kLowestOpenOctave - 1), std::out_of_range);
}

// Tokens may be separated by blanks or commas; counting from the last token, "x 3 2 0 1 0" puts
// fret 0 on string 1, 1 on string 2, 3 on string 5 and leaves string 6 silent.
TEST(Voicing, ReadsTheLineFromItsLastToken)
{
    struct Case {
        const char* text;
        int strings;
        std::array<int, 7> frets; // strings 1..7, -1 silent
        const char* line;
    };
    // stringCount counts "x" tokens too, and line() writes frets separated by blanks with a
    // trailing blank.
    const Case cases[] = {
        {"x 3 2 0 1 0 ", 6, {0, 1, 0, 2, 3, -1, -1}, "x 3 2 0 1 0 "},
        {"x,3,2,0,1,0", 6, {0, 1, 0, 2, 3, -1, -1}, "x 3 2 0 1 0 "},
        {"x,x,3,2,0,1,0,", 7, {0, 1, 0, 2, 3, -1, -1}, "x x 3 2 0 1 0 "},
        {"  12  14 ", 2, {14, 12, -1, -1, -1, -1, -1}, "12 14 "},
        {"", 0, {-1, -1, -1, -1, -1, -1, -1}, ""},
    };
    for (const auto& c : cases) {
        const Voicing v = Voicing::parse(c.text);
        EXPECT_EQ(v.stringCount(), c.strings) << c.text;
        for (int string = 1; string <= 7; ++string) {
            const int fret = c.frets[static_cast<std::size_t>(string - 1)];
            EXPECT_EQ(v.fret(string), fret < 0 ? std::nullopt : std::optional<int>(fret))
                << c.text << " string " << string;
        }
        EXPECT_EQ(v.line(), c.line);
    }
    // Eight tokens are more than seven strings and raise std::out_of_range; a token that is not a
    // number or "x" raises std::invalid_argument instead.
    EXPECT_THROW(Voicing::parse("0 0 0 0 0 0 0 0"), std::out_of_range);
    EXPECT_THROW(Voicing::parse("x 3 q 0 1 0"), std::invalid_argument);
    // Strings are numbered from 1.
    EXPECT_THROW(Voicing().fret(0), std::out_of_range);
}

TEST(Voicing, FinderFretsAreSevenStrings)
{
    // Array index 0 is string 1, so {0,-1,2,-1,-1,3,-1} puts fret 0 on string 1, fret 2 on string
    // 3 and fret 3 on string 6.
    const Voicing v = Voicing::fromFrets({0, -1, 2, -1, -1, 3, -1});
    // fretList writes all seven strings from string 7 down to string 1, each followed by a comma.
    EXPECT_EQ(v.fretList(), "x,3,x,x,2,x,0,");
    EXPECT_EQ(Voicing::parse(v.fretList()), v);
    // A six-token voicing is padded with "x" for string 7.
    EXPECT_EQ(Voicing::parse("x 3 2 0 1 0").fretList(), "x,x,3,2,0,1,0,");
    EXPECT_TRUE(Voicing::parse("x,x,x,x,x,x,x,").silent());
    EXPECT_FALSE(v.silent());
}

} // namespace
} // namespace fretlore
