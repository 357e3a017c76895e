/*
 * Checks the pitch helpers: note indices 1 to 12 in the program's spelling with the sign before
 * the letter, respelling, the degree and note table, spelling degrees and formulas on a root,
 * degree label sets, half-step sequences, interval keys, text helpers and the ordinal, label and
 * octave tables, then the note input readers in their default naming. Depending on the function,
 * bad input gives 0, an empty result, std::nullopt or std::out_of_range.
 */
#include "music/pitch.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

TEST(NoteIndex, BothSpellingsAndRejects)
{
    // 0 marks anything that is not a program note name: H, lowercase, a sign after the letter, or
    // #E.
    const std::vector<std::pair<std::string, int>> cases = {{"C", 1},  {"bB", 11}, {"#A", 11}, {"#C", 2},
                                                            {"bD", 2}, {"B", 12},  {"H", 0},   {"c", 0},
                                                            {"C#", 0}, {"", 0},    {"#E", 0}};
    for (const auto& [name, index] : cases)
        EXPECT_EQ(noteIndex(name), index) << name;
}

TEST(Respell, SignChoosesTable)
{
    EXPECT_EQ(respell("bB", "#"), "#A");
    EXPECT_EQ(respell("#F", "b"), "bG");
    EXPECT_EQ(respell("E", "#"), "E");
    EXPECT_EQ(respell("E", "b"), "E");
    // Only "#" picks sharps; any other sign text picks flats, and naturals are left as they are.
    EXPECT_EQ(respell("#C", "anything"), "bD");
    EXPECT_THROW(respell("H", "#"), std::out_of_range);
    EXPECT_THROW(respell("", "b"), std::out_of_range);
}

TEST(SpellingTable, BlocksRepeatAndMatchC)
{
    const auto& t = pitch::spellingTable();
    // The 96 entries form four blocks of 24; within a block the second twelve repeat the first
    // twelve's degrees, and notes run C to B every twelve, so t[25], block 1 offset 1, is b2 on
    // bD.
    for (std::size_t j = 0; j < 96; ++j) {
        const std::size_t block = j / 24;
        EXPECT_EQ(t[j].degree, t[block * 24 + j % 12].degree) << j;
        EXPECT_EQ(noteIndex(t[j].note), static_cast<int>(j % 12) + 1) << j;
    }
    EXPECT_EQ(t[25].degree, "b2");
    EXPECT_EQ(t[25].note, "bD");
    EXPECT_EQ(t[54].degree, "#11");
    EXPECT_EQ(t[95].degree, "14");
}

TEST(SpellDegree, SharpsForPlainFlatsForB)
{
    struct Case {
        const char* degree;
        const char* root;
        const char* note;
    };
    // A degree with b is spelled with a flat and any other with a sharp: 4 on F gives #A rather
    // than bB, and 14 on B, eleven half steps up, gives #A.
    const Case cases[] = {
        {"b7", "F", "bE"},  {"4", "F", "#A"},  {"3", "#A", "D"}, {"b3", "#A", "bD"},
        {"1", "#A", "#A"},  {"9", "C", "D"},   {"b9", "B", "C"}, {"#11", "C", "#F"},
        {"b12", "C", "bG"}, {"14", "B", "#A"}, {"7", "B", "#A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spellDegree(c.degree, c.root), c.note) << c.degree << " on " << c.root;
    // A root spelled with a flat is not accepted, and 15 is past the degrees the table holds.
    EXPECT_THROW(spellDegree("3", "bB"), std::out_of_range);
    EXPECT_THROW(spellDegree("15", "C"), std::out_of_range);
}

TEST(SpellFormula, SkipsUnknownTokensAndReadsOptionalOnes)
{
    EXPECT_EQ(spellFormula("1,3,(5),b7", "G"), (TextList{"G", "B", "D", "F"}));
    EXPECT_EQ(spellFormula("1,b3,5", "#A"), (TextList{"#A", "bD", "F"}));
    EXPECT_EQ(spellFormula("1,#11", "C"), (TextList{"C", "#F"}));
    EXPECT_EQ(spellFormula("1,b12", "C"), (TextList{"C", "bG"}));
    // Spaces, empty items, bb5 and x are skipped instead of failing the whole formula.
    EXPECT_EQ(spellFormula("1, 3,,bb5,x,5", "C"), (TextList{"C", "E", "G"}));
    EXPECT_TRUE(spellFormula("", "C").empty());
}

TEST(DegreeLabelSet, PairsPerTokenAndSpellingSensitiveMembership)
{
    // An unknown token is kept, paired with an empty note.
    const DegreeLabelSet set = makeDegreeLabelSet("1,b3,(5),b7,q", "C");
    const DegreeLabelSet expected = {{"1", "C"}, {"b3", "bE"}, {"5", "G"}, {"b7", "bB"}, {"q", ""}};
    EXPECT_EQ(set, expected);
    // Membership compares spellings, so bB is found but #A is not.
    EXPECT_TRUE(isLabelled(set, "bB"));
    EXPECT_FALSE(isLabelled(set, "#A"));
    EXPECT_FALSE(isLabelled(set, "D"));
}

TEST(HalfSteps, SuccessiveStepsAndDegrees)
{
    // Each note is placed at its half steps above the root, the root itself at 12, with duplicates
    // dropped, and the gaps from 0 are listed: C,E,G above E sit at 8, 12 and 3, sorted 3, 8, 12,
    // giving 3,5,4.
    EXPECT_EQ(successiveHalfSteps("C,E,G", "C"), "4,3,5,");
    EXPECT_EQ(successiveHalfSteps("E,G", "C"), "4,3,");
    EXPECT_EQ(successiveHalfSteps("C,E,G", "E"), "3,5,4,");
    EXPECT_EQ(successiveHalfSteps("G,E,C,E", "C"), "4,3,5,");
    EXPECT_EQ(successiveHalfSteps("", "C"), "");
    // "#C" must not match inside "#C" only partially, nor "C" inside "#C".
    EXPECT_EQ(successiveHalfSteps("#C", "C"), "1,");
    // Running sums 4, 7 and 12 become degrees 3, 5 and 1 after the leading 1.
    EXPECT_EQ(halfStepsToDegrees("4,3,5,"), "1,3,5,1");
    EXPECT_EQ(halfStepsToDegrees(""), "1");
    EXPECT_EQ(halfStepsToDegrees("2,2,1,2,2,2,1,"), "1,2,3,4,5,6,7,1");
    EXPECT_EQ(halfStepsToDegrees(successiveHalfSteps("bB,D,F,A", "bB")), "1,3,5,7,1");
}

TEST(IntervalKey, IndependentOfSpelling)
{
    // Each note gives its half steps above the root plus one, so D and F above C give 3 and 6
    // whichever sign is used.
    EXPECT_EQ(intervalKey("C,E,G", "C"), "1,5,8,");
    EXPECT_EQ(intervalKey("bB,D,F", "#A"), "1,5,8,");
    EXPECT_EQ(intervalKey("#A,D,F", "#A"), "1,5,8,");
    EXPECT_EQ(intervalKey("#A,D,F", "bB"), "1,5,8,");
    EXPECT_EQ(intervalKey("D,F", "C"), "3,6,");
    EXPECT_EQ(intervalKey("", "C"), "");
    EXPECT_THROW(intervalKey("C", "H"), std::out_of_range);
}

TEST(Text, JoinSplitAndItems)
{
    EXPECT_EQ(join({"C"}), "C");
    EXPECT_EQ(join({"C", "E", "G"}), "C,E,G");
    EXPECT_EQ(join({}), "");
    // Any run of non-alphanumeric characters separates items, and no empty item is kept.
    EXPECT_EQ(splitNonAlnum("x 3,2  (0)"), (TextList{"x", "3", "2", "0"}));
    EXPECT_TRUE(hasItem("C,#C", "#C"));
    // Only whole comma-separated items match.
    EXPECT_FALSE(hasItem("#C,E", "C"));
    EXPECT_FALSE(hasItem("bB", "B"));
}

TEST(Tables, OrdinalsAndDegreeLabelOrder)
{
    EXPECT_EQ(pitch::ordinal(21), "21st");
    EXPECT_EQ(pitch::ordinal(12), "12th");
    EXPECT_EQ(pitch::degreeLabelOrder()[13], "b1");
    EXPECT_EQ(pitch::degreeLabelOrder()[38], "#13");
    EXPECT_EQ(pitch::twoOctaveFlat(23), "B");
    // The two-octave tables hold indices 0 to 23.
    EXPECT_THROW(pitch::twoOctaveSharp(24), std::out_of_range);
    EXPECT_THROW(pitch::fourOctaveSharp(-1), std::out_of_range);
}

} // namespace
} // namespace fretlore

#include "music/note_input.h"

namespace fretlore {
namespace {

TEST(NoteInput, BothSpellingsAccepted)
{
    // The default naming reads both sign positions but only the program's twelve names, so E#, Cb
    // and lowercase fail.
    EXPECT_EQ(readNoteName("C#"), "#C");
    EXPECT_EQ(readNoteName("#C"), "#C");
    EXPECT_EQ(readNoteName("Bb"), "bB");
    EXPECT_EQ(readNoteName("E#"), std::nullopt);
    EXPECT_EQ(readNoteName("Cb"), std::nullopt);
    EXPECT_EQ(readNoteName("c"), std::nullopt);
    // readRoot gives the sharp spelling; readNoteList fails as a whole when any item is not a
    // note.
    EXPECT_EQ(readRoot("Bb"), "#A");
    EXPECT_EQ(readRoot("H"), std::nullopt);
    EXPECT_EQ(readNoteList("Bb,D,F#"), "bB,D,#F");
    EXPECT_EQ(readNoteList("Bb,Q"), std::nullopt);
    EXPECT_EQ(readTuningString("E,B,G,D,A,D,x"), "E,B,G,D,A,D,x");
    EXPECT_EQ(readTuningString("x,x,G,D,A,E,Bb"), "x,x,G,D,A,E,bB");
    // A tuning needs seven items, each a note or x.
    EXPECT_EQ(readTuningString("E,B,G,D,A,E"), std::nullopt);
    EXPECT_EQ(readTuningString("E,B,G,D,A,E,H"), std::nullopt);
}

} // namespace
} // namespace fretlore
