/*
 * Checks the scale catalogue from several sides: the interval-key table against a copy written out
 * by hand, the formula table for well-formed degree lists, the grouping into titled families,
 * lookups by exact name, spelling on a root, and the reverse search from a set of notes back to
 * scale names. The key table and the formula table are expected to share their row order, so tests
 * index one by the position of a row in the other. The key data reads as comma-terminated semitone
 * positions counted from 1 at the root: the major key 1,3,5,6,8,10,12 on C lands on C, D, E, F, G,
 * A and B.
 */
#include "music/scales.h"

#include "music/pitch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace fretlore {
namespace {

// The interval key on C of every scale, in stored order, as the catalogue documents it; written out
// independently of the formulas so that a mistyped formula shows up as a key mismatch.
const std::vector<std::pair<std::string, std::string>> kExpectedKeysOnC = {
    {"Bebop Dominant", "1,3,5,6,8,10,11,12,"},
    {"Bebop half-diminished", "1,2,4,6,7,8,9,12,"},
    {"Bebop Major", "1,3,5,6,8,9,10,12,"},
    {"Bebop minor", "1,3,4,5,6,8,10,11,"},
    {"Blues Scale", "1,4,6,7,8,11,"},
    {"Blues variation 1", "1,4,6,7,8,11,12,"},
    {"Blues variation 2", "1,4,5,6,7,8,11,12,"},
    {"Blues variation 3", "1,4,5,6,7,8,10,11,12,"},
    {"Major Blues Scale", "1,3,4,5,8,10,"},
    {"Dorian #4", "1,3,4,7,8,10,11,"},
    {"Harmonic minor", "1,3,4,6,8,9,12,"},
    {"Ionian #5", "1,3,5,6,9,10,12,"},
    {"Locrian 6", "1,2,4,6,7,10,11,"},
    {"Lydian #2", "1,4,5,7,8,10,12,"},
    {"Phrygian Major", "1,2,5,6,8,9,11,"},
    {"Ultralocrian", "1,2,4,5,7,9,10,"},
    {"Aeolian (Natural minor)", "1,3,4,6,8,9,11,"},
    {"Dorian", "1,3,4,6,8,10,11,"},
    {"Locrian", "1,2,4,6,7,9,11,"},
    {"Lydian", "1,3,5,7,8,10,12,"},
    {"Major (Ionian)", "1,3,5,6,8,10,12,"},
    {"Mixolydian", "1,3,5,6,8,10,11,"},
    {"Phrygian", "1,2,4,6,8,9,11,"},
    {"Altered", "1,2,4,5,7,9,11,"},
    {"Dorian b2", "1,2,4,6,8,10,11,"},
    {"Locrian #2", "1,3,4,6,7,9,11,"},
    {"Lydian Augmented", "1,3,5,7,9,10,12,"},
    {"Lydian Dominant", "1,3,5,7,8,10,11,"},
    {"Melodic minor", "1,3,4,6,8,10,12,"},
    {"Mixolydian b6", "1,3,5,6,8,9,11,"},
    {"Algerian", "1,3,4,7,8,9,12,"},
    {"Arabian", "1,3,5,6,7,9,11,"},
    {"Byzantine", "1,2,5,6,8,9,12,"},
    {"Double Harmonic", "1,2,5,6,8,9,12,"},
    {"8 tone Spanish", "1,2,4,5,6,7,9,11,"},
    {"Enigmatic", "1,2,5,7,9,11,12,"},
    {"Ethiopian", "1,3,4,6,8,9,11,"},
    {"Flamenco", "1,2,4,5,6,8,9,11,"},
    {"Gypsy", "1,2,5,6,8,9,12,"},
    {"Harmonic Major", "1,3,5,6,8,9,12,"},
    {"Hawaiian", "1,3,4,6,8,10,12,"},
    {"Hindu", "1,3,5,6,8,9,11,"},
    {"Hungarian Gypsy", "1,3,4,7,8,9,11,"},
    {"Hungarian Major", "1,4,5,7,8,10,11,"},
    {"Hungarian minor", "1,3,4,7,8,9,12,"},
    {"Javanese", "1,2,4,6,8,10,11,"},
    {"Jazz minor", "1,3,4,6,8,10,12,"},
    {"Jewish", "1,3,5,6,9,10,12,"},
    {"Jewish2", "1,2,5,6,8,9,11,"},
    {"Leading Whole Tone", "1,3,5,7,9,11,12,"},
    {"Lydian minor", "1,3,5,7,8,9,11,"},
    {"Major Locrian", "1,3,5,6,7,9,11,"},
    {"Major Phrygian", "1,2,5,6,8,9,11,"},
    {"Mohammedan", "1,3,4,6,8,9,12,"},
    {"Neopolitan Major", "1,2,4,6,8,10,12,"},
    {"Neopolitan minor", "1,2,4,6,8,9,12,"},
    {"Oriental", "1,2,5,6,7,10,11,"},
    {"Overtone", "1,3,5,7,8,10,11,"},
    {"Persian", "1,2,5,6,7,9,12,"},
    {"Spanish", "1,2,5,6,8,9,11,"},
    {"Balinese", "1,2,4,8,9,"},
    {"Chinese", "1,3,6,8,10,"},
    {"Chinese 2", "1,5,7,8,12,"},
    {"Dominant pentatonic", "1,3,5,8,11,"},
    {"Egyptian", "1,3,6,8,11,"},
    {"Hirajoshi", "1,5,6,10,12,"},
    {"Hirajoshi2", "1,3,4,8,9,"},
    {"Iwato", "1,2,6,7,11,"},
    {"Japanese (in sen)", "1,2,6,8,11,"},
    {"Japanese2", "1,2,6,8,9,"},
    {"Kumoi", "1,2,6,8,9,"},
    {"Major Pentatonic", "1,3,5,8,10,"},
    {"minor Pentatonic", "1,4,6,8,11,"},
    {"Mongolian", "1,3,5,8,10,"},
    {"Pelog", "1,2,4,8,9,"},
    {"Pelog2", "1,2,4,8,11,"},
    {"Augmented", "1,4,5,8,9,12,"},
    {"Chromatic", "1,2,3,4,5,6,7,8,9,10,11,12,"},
    {"Diminished Dominant", "1,2,4,5,7,8,10,11,"},
    {"Diminished minor", "1,3,4,6,7,9,10,12,"},
    {"Half / Whole Diminished", "1,2,4,5,7,8,10,11,"},
    {"Whole / Half Diminished", "1,3,4,6,7,9,10,12,"},
    {"Whole Tone", "1,3,5,7,9,11,"},
};

// Walks the key table row by row against kExpectedKeysOnC and the formula table, so a row moved
// within either table fails here even when its content is right.
TEST(ScaleKeyTable, EqualsTheDocumentedKeysInOrder)
{
    const auto& table = scaleKeyTable();
    // ASSERT rather than EXPECT: the loop indexes kExpectedKeysOnC with the table's indexes and
    // must not run past its end.
    ASSERT_EQ(table.size(), kExpectedKeysOnC.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Messages give 1-based row numbers so they match a count down the listing.
        EXPECT_EQ(table[i].name, kExpectedKeysOnC[i].first) << "row " << i + 1;
        EXPECT_EQ(table[i].key, kExpectedKeysOnC[i].second) << table[i].name;
        // Ties the two tables together; later tests pair a formula row with a key row by index
        // alone.
        EXPECT_EQ(scaleFormulaTable()[i].name, table[i].name) << "row " << i + 1;
    }
}

// Checks the degree syntax of every formula and that degrees climb within one octave.
TEST(ScaleFormulaTable, FormulasAreWellFormed)
{
    std::set<std::string_view> names;
    for (const auto& [name, formula] : scaleFormulaTable()) {
        // std::set::insert returns false in .second for a name already present, which flags a
        // duplicate.
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        // Formulas are bare degree tokens; parentheses and blanks belong only to scale names.
        EXPECT_EQ(formula.find_first_of("() "), std::string_view::npos) << name;
        // Formulas have no trailing comma (for example "1,b2,4,5,b6"), unlike the interval keys.
        const TextList tokens = splitAt(formula, ",");
        ASSERT_FALSE(tokens.empty()) << name;
        EXPECT_EQ(tokens.front(), "1") << name;
        // Five to twelve degrees, the range from the pentatonic scales up to the chromatic one.
        EXPECT_GE(tokens.size(), 5u) << name;
        EXPECT_LE(tokens.size(), 12u) << name;
        // Degrees rise in pitch: each token lies strictly above the one before it.
        int previous = 0;
        for (const auto& token : tokens) {
            // ASSERT stops this scale at an unknown token so substr and spellDegree are never fed
            // it.
            ASSERT_TRUE(isKnownDegree(token)) << name << ": " << token;
            // Drops leading accidentals to reach the number, so "b7" and "#4" give "7" and "4".
            const std::string digits = token.substr(token.find_first_of("0123456789"));
            // Degree numbers stay within one octave: 1 to 7, with the accidental doing the rest.
            EXPECT_LE(parseNumber(digits), 7) << name << ": " << token;
            // Spelling on C turns the degree into a pitch; strictly rising indexes rule out both a
            // repeated pitch and a degree that wraps past the octave. previous starts at 0, so the
            // root only needs a positive index.
            const int position = noteIndex(spellDegree(token, "C"));
            EXPECT_GT(position, previous) << name << ": " << token;
            previous = position;
        }
    }
}

// Checks the family titles, their sizes and which families hold each scale.
TEST(ScaleFamilies, TitlesSizesAndMembership)
{
    // Sizes add up to 96 against 83 catalogue rows, because 13 pentatonic scales appear again
    // among the 43 exotic ones.
    const std::vector<std::pair<std::string_view, std::size_t>> expected = {
        {"Major scale modes", 7},  {"Melodic minor modes", 7},  {"Harmonic minor modes", 7},
        {"Pentatonic scales", 16}, {"Blues scales", 5},         {"Bebop", 4},
        {"Symmetrical", 7},        {"Exotic,ethnic,others", 43}};
    const auto& families = scaleFamilies();
    ASSERT_EQ(families.size(), expected.size());
    // Maps each scale name to the indexes of the families that list it; f only rises, so each
    // vector is ascending.
    std::map<std::string_view, std::vector<std::size_t>> familiesOf;
    for (std::size_t f = 0; f < families.size(); ++f) {
        EXPECT_EQ(families[f].title, expected[f].first);
        EXPECT_EQ(families[f].members.size(), expected[f].second) << families[f].title;
        for (const auto member : families[f].members) {
            // Every family member has to name a scale that has a formula.
            EXPECT_FALSE(scaleFormula(member).empty()) << member << " has no formula";
            familiesOf[member].push_back(f);
        }
    }
    // Every scale is listed; the names in two families are exactly the thirteen shared by the
    // pentatonic family and the last one.
    EXPECT_EQ(familiesOf.size(), scaleFormulaTable().size());
    const std::set<std::string_view> shared = {
        "Balinese",          "Chinese",   "Chinese 2", "Egyptian",  "Hirajoshi", "Hirajoshi2", "Iwato",
        "Japanese (in sen)", "Japanese2", "Kumoi",     "Mongolian", "Pelog",     "Pelog2"};
    for (const auto& [name, inFamilies] : familiesOf) {
        // Families 3 and 7 are "Pentatonic scales" and "Exotic,ethnic,others".
        if (shared.count(name))
            EXPECT_EQ(inFamilies, (std::vector<std::size_t>{3, 7})) << name;
        else
            EXPECT_EQ(inFamilies.size(), 1u) << name;
    }
    // The first and last members pin both ends of the family ordering.
    EXPECT_EQ(families[0].members.front(), "Major (Ionian)");
    EXPECT_EQ(families[7].members.back(), "Spanish");
}

// Covers formula and key lookups, spelling on a root, and the handling of names that are not in
// the catalogue.
TEST(ScaleLookup, FormulaKeyAndSpelling)
{
    // Kumoi's formula and key describe the same pitches: 1, b2, 4, 5 and b6 land 1, 2, 6, 8 and 9
    // semitone positions up from the root.
    EXPECT_EQ(scaleFormula("Kumoi"), "1,b2,4,5,b6");
    EXPECT_EQ(scaleIntervalKey("Kumoi"), "1,2,6,8,9,");
    EXPECT_EQ(scaleFormula("Dorian"), "1,2,b3,4,5,6,b7");
    EXPECT_EQ(scaleIntervalKey("Chromatic"), "1,2,3,4,5,6,7,8,9,10,11,12,");

    // A natural degree that falls on a black key is written sharp: the 4 of F comes out as "#A".
    EXPECT_EQ(spellScale("Major (Ionian)", "F"), (TextList{"F", "G", "A", "#A", "C", "D", "E"}));
    // Degrees marked b in the formula are written flat: the b3 of the A blues scale is "C" and its
    // b5 is "bE".
    EXPECT_EQ(spellScale("Blues Scale", "A"), (TextList{"A", "C", "D", "bE", "E", "G"}));
    EXPECT_EQ(spellScale("Lydian #2", "C"), (TextList{"C", "#D", "E", "#F", "G", "A", "B"}));

    // Exact, case- and blank-sensitive names; unknown ones are empty rather than an error.
    for (const char* unknown : {"", "dorian", "Dorian ", "Major", "Major Ionian", "Half/Whole Diminished"}) {
        // An unknown name gives an empty formula, key or spelling; no lookup ignores case, trims
        // blanks or accepts a partial name.
        EXPECT_EQ(scaleFormula(unknown), "") << unknown;
        EXPECT_EQ(scaleIntervalKey(unknown), "") << unknown;
        EXPECT_TRUE(spellScale(unknown, "C").empty()) << unknown;
    }
    // Roots are checked separately from names: the flat root "bB" raises std::out_of_range from
    // spellScale.
    EXPECT_THROW(spellScale("Dorian", "bB"), std::out_of_range);
}

// The chromatic key is the only one that covers all twelve semitone positions.
TEST(ScaleLookup, OnlyChromaticHasTwelveNotes)
{
    for (const auto& entry : scaleKeyTable()) {
        // The keys end with a comma; the test expects splitAt to yield 12 entries for the
        // chromatic key, so the empty field after that comma must not be counted.
        const std::size_t notes = splitAt(entry.key, ",").size();
        EXPECT_EQ(notes == 12, entry.name == "Chromatic") << entry.name;
    }
}

// scalesWithKey matches the whole set of pitch classes measured from the given root and returns
// names in stored order.
TEST(ScalesWithKey, FindsByPitchClassesInStoredOrder)
{
    // Spelling a scale and searching for it again gives that scale back.
    EXPECT_EQ(scalesWithKey(join(spellScale("Dorian", "D")), "D"), (TextList{"Dorian"}));
    // On C the notes give key 1,3,5,8,10, which Major Pentatonic and Mongolian share.
    EXPECT_EQ(scalesWithKey("C,D,E,G,A", "C"), (TextList{"Major Pentatonic", "Mongolian"}));
    // On A the same notes read A=1, C=4, D=6, E=8, G=11, the minor Pentatonic key.
    EXPECT_EQ(scalesWithKey("C,D,E,G,A", "A"), (TextList{"minor Pentatonic"}));
    // On E they read 1,4,6,9,11, which no scale has.
    EXPECT_EQ(scalesWithKey("C,D,E,G,A", "E"), TextList{});
    // Either spelling of notes and root.
    EXPECT_EQ(scalesWithKey("bB,C,D,bE,F,G,A", "bB"), (TextList{"Major (Ionian)"}));
    EXPECT_EQ(scalesWithKey("#A,C,D,#D,F,G,A", "#A"), (TextList{"Major (Ionian)"}));
    // A triad is a subset of many scales yet matches none, because only a complete key matches.
    EXPECT_EQ(scalesWithKey("C,E,G", "C"), TextList{});
    EXPECT_EQ(scalesWithKey("", "C"), TextList{});
    // A root of "x" gives an empty result, while the unknown letter "H" below raises
    // std::out_of_range.
    EXPECT_EQ(scalesWithKey("C,D,E,F,G,A,B", "x"), TextList{});
    EXPECT_THROW(scalesWithKey("C,D,E,F,G,A,B", "H"), std::out_of_range);
}

// The scales that share their pitch classes always turn up together; every other scale is alone.
TEST(ScalesWithKey, SharedKeysFormExactlyTheKnownGroups)
{
    // Each group lists the scales that share one key, in stored order, because that is the order
    // in which scalesWithKey reports them.
    const std::vector<TextList> groups = {
        {"Harmonic minor", "Mohammedan"},
        {"Ionian #5", "Jewish"},
        {"Phrygian Major", "Jewish2", "Major Phrygian", "Spanish"},
        {"Aeolian (Natural minor)", "Ethiopian"},
        {"Dorian b2", "Javanese"},
        {"Lydian Dominant", "Overtone"},
        {"Melodic minor", "Hawaiian", "Jazz minor"},
        {"Mixolydian b6", "Hindu"},
        {"Algerian", "Hungarian minor"},
        {"Arabian", "Major Locrian"},
        {"Byzantine", "Double Harmonic", "Gypsy"},
        {"Balinese", "Pelog"},
        {"Japanese2", "Kumoi"},
        {"Major Pentatonic", "Mongolian"},
        {"Diminished Dominant", "Half / Whole Diminished"},
        {"Diminished minor", "Whole / Half Diminished"},
    };
    std::map<std::string, TextList> groupOf;
    for (const auto& group : groups)
        for (const auto& name : group)
            groupOf[name] = group;
    for (const auto& [name, formula] : scaleFormulaTable()) {
        const std::string key(name);
        // A scale outside every group must find only itself.
        const TextList expected = groupOf.count(key) ? groupOf[key] : TextList{key};
        // A second root, #F, checks that the search still works when the scale is moved off C.
        for (const char* root : {"C", "#F"})
            EXPECT_EQ(scalesWithKey(join(spellScale(name, root)), root), expected) << name << " on " << root;
    }
}

} // namespace
} // namespace fretlore
