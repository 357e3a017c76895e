/*
 * Checks the chord catalogue: the stored order and formulas of its 63 types, unique keys, the
 * families that show every type once for display, the basic chord list, lookup by exact key,
 * interval keys and the name forms of a chord on a root. Formulas are comma lists of degrees, and
 * parentheses mark optional tones that spelling and interval keys still count.
 */
#include "music/chords.h"

#include "music/pitch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace fretlore {
namespace {

TEST(ChordCatalogue, StoredOrderSpotChecks)
{
    const auto& types = chordTypes();
    struct Row {
        std::size_t index;
        const char* key;
        const char* formula;
    };
    // Index 62 is the last type, since the family sizes below add up to 63.
    const Row rows[] = {
        {0, "Tmaj", "1,3,5"},
        {1, "Tadd2", "1,2,3,5"},
        {5, "Tadd9", "1,3,5,9"},
        {8, "Tmaj6/7", "1,3,(5),6,7"},
        {13, "Tmaj11", "1,3,(5),7,(9),11"},
        {16, "Tm", "1,b3,5"},
        {27, "Tm7/6", "1,b3,(5),6,b7"},
        {35, "T7/6", "1,3,(5),6,b7"},
        {42, "T13sus4", "1,4,(5),b7,(9),(11),13"},
        {46, "T5", "1,5"},
        {49, "Tdim7", "1,b3,b5,6"},
        {52, "Tsus2sus4", "1,2,4,5"},
        {53, "T7b5", "1,3,b5,b7"},
        {62, "T9#5", "1,3,#5,b7,9"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(types.at(row.index).key, row.key) << row.index;
        EXPECT_EQ(types.at(row.index).formula, row.formula) << row.index;
    }
}

TEST(ChordCatalogue, KeysAreUniqueAndTheEarlierOfTwoSameNoteTypesComesFirst)
{
    // emplace gives false for a key already seen, so each duplicate fails under its own name.
    std::map<std::string_view, std::size_t> position;
    for (std::size_t i = 0; i < chordTypes().size(); ++i)
        EXPECT_TRUE(position.emplace(chordTypes()[i].key, i).second) << chordTypes()[i].key;
    // Tadd2 and Tadd9 share an interval key, so their order decides which one identification names
    // first.
    EXPECT_LT(position.at("Tadd2"), position.at("Tadd9"));
    EXPECT_LT(position.at("Tmadd2"), position.at("Tmadd9"));
}

TEST(ChordCatalogue, FamiliesShowEveryTypeOnceInDisplayOrder)
{
    const auto& families = chordFamilies();
    const std::vector<std::pair<std::string_view, std::size_t>> expected = {
        {"Major", 16}, {"Minor", 17}, {"Dominant", 13}, {"Altered", 10}, {"Other", 7}};
    // A multiset keeps duplicates, so its equality with the keys means every type is listed
    // exactly once; a T in front of a suffix rebuilds the key.
    std::multiset<std::string> listed;
    for (std::size_t f = 0; f < families.size(); ++f) {
        EXPECT_EQ(families[f].title, expected[f].first);
        EXPECT_EQ(families[f].suffixes.size(), expected[f].second) << families[f].title;
        for (std::string_view suffix : families[f].suffixes)
            listed.insert("T" + std::string(suffix));
    }
    std::multiset<std::string> keys;
    for (const ChordType& type : chordTypes())
        keys.insert(std::string(type.key));
    EXPECT_EQ(listed, keys);

    EXPECT_EQ(families[0].suffixes.front(), "maj");
    EXPECT_EQ(families[1].suffixes[11], "m7/6");
    EXPECT_EQ(families[2].suffixes[2], "7/6");
    EXPECT_EQ(families[3].suffixes.back(), "9#5");
    EXPECT_EQ(families[4].suffixes.back(), "sus2sus4");
}

TEST(ChordCatalogue, BasicChordsInOrderWithTheTableFormulas)
{
    const char* keys[] = {"Tmaj", "Tmaj7", "Tadd9", "Tm", "Tm7", "T7", "Tdim", "Tdim7", "Taug", "T5", "Tsus2", "Tsus4"};
    ASSERT_EQ(basicChords().size(), std::size(keys));
    for (std::size_t i = 0; i < basicChords().size(); ++i) {
        EXPECT_EQ(basicChords()[i].key, keys[i]);
        // Each basic chord must carry the same formula as the catalogue entry for its key.
        EXPECT_EQ(basicChords()[i].formula, chordFormula(keys[i])) << keys[i];
    }
}

TEST(ChordFormula, ExactKeysOnly)
{
    EXPECT_EQ(chordFormula("Tmaj6/7"), "1,3,(5),6,7");
    EXPECT_EQ(chordFormula("Tdim7"), "1,b3,b5,6");
    // Lookup is exact: a missing T, a lowercase t, a trailing space and the empty key all give the
    // empty formula.
    EXPECT_EQ(chordFormula("maj7"), "");
    EXPECT_EQ(chordFormula("tmaj7"), "");
    EXPECT_EQ(chordFormula("Tmaj7 "), "");
    EXPECT_EQ(chordFormula(""), "");
    EXPECT_TRUE(isChordKey("T7#9"));
    EXPECT_FALSE(isChordKey("T"));
}

TEST(ChordFormula, OptionalTonesAreChordTones)
{
    // The optional (5) still comes out as G; an unknown key has an empty formula and so no notes.
    EXPECT_EQ(spellFormula(chordFormula("Tmaj6/7"), "C"), (TextList{"C", "E", "G", "A", "B"}));
    EXPECT_EQ(spellFormula(chordFormula("Tnone"), "C"), TextList{});
}

TEST(ChordIntervalKey, FromTheFormulaSpelledOnC)
{
    EXPECT_EQ(chordIntervalKey("Tmaj7"), "1,5,8,12,");
    // Spelled on C this is C,E,G,B,D,F; the ninth D folds to 3 and the eleventh F to 6, and the
    // key comes out sorted.
    EXPECT_EQ(chordIntervalKey("Tmaj11"), "1,3,5,6,8,12,");
    EXPECT_EQ(chordIntervalKey("Tadd2"), chordIntervalKey("Tadd9"));
    EXPECT_EQ(chordIntervalKey("Tnone"), "");
}

TEST(ChordNames, EveryKindOnARoot)
{
    struct Case {
        const char* key;
        const char* root;
        const char* display;
        const char* symbol;
        const char* cell;
        const char* open;
    };
    // Display puts a space after the root, the symbol drops "maj" from the plain major chord but
    // keeps it in maj7, the cell name keeps it, and the open voicing name puts a T before the
    // root.
    const Case cases[] = {
        {"Tmaj", "C", "C maj", "C", "Cmaj", "TCmaj"},
        {"Tmaj7", "bB", "bB maj7", "bBmaj7", "bBmaj7", "TbBmaj7"},
        {"Tm7", "#C", "#C m7", "#Cm7", "#Cm7", "T#Cm7"},
        {"T5", "#F", "#F 5", "#F5", "#F5", "T#F5"},
        {"T7#9", "A", "A 7#9", "A7#9", "A7#9", "TA7#9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chordDisplayName(c.key, c.root), c.display);
        EXPECT_EQ(chordSymbol(c.key, c.root), c.symbol);
        EXPECT_EQ(chordCellName(c.key, c.root), c.cell);
        EXPECT_EQ(openVoicingName(c.key, c.root), c.open);
    }
    EXPECT_EQ(chordSuffix("Tm7b5"), "m7b5");
    // A suffix given without its T comes back unchanged.
    EXPECT_EQ(chordSuffix("m7b5"), "m7b5");
}

} // namespace
} // namespace fretlore
