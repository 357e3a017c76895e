/*
 * Checks chord identification through the name table built on the chord catalogue, the interval
 * keys stored with its entries, and the lookups that name a set of notes above a root. A key lists
 * each tone's half steps above the root plus one, each followed by a comma, so C,E,G above C is
 * "1,5,8,". When entries share a key, table order decides which name firstChordName returns, and
 * the last test depends on that order.
 */
#include "music/chord_names.h"

#include "music/chords.h"
#include "music/pitch.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace fretlore {
namespace {

using Names = std::vector<std::string>;

// The variants each chord type gets, by the rule that builds the table.
TEST(ChordIdentificationTable, VariantsOfEveryChordType)
{
    // Maps each suffix list to the types that get exactly those variants, and an empty list means
    // the type stands alone. Tmaj7, for one, must appear as "Tmaj7", "Tmaj7 (no3rd)" and "Tmaj7
    // (no5th)".
    const std::map<std::string, std::vector<std::string>> variants = {
        {"", {"Tmaj", "Tm", "Tm7b5", "Tm7#5", "T5", "Taug", "Tdim", "Tdim7", "Tsus2", "Tsus4"}},
        {" (no3rd), (no5th)",
         {"Tadd2", "Tadd4", "Tadd2add4", "Tadd6", "Tadd9", "T6/9", "Tmaj7", "Tmaj6/7", "Tmaj9", "Tmaj9#11", "T7",
          "T7add4", "T7/6", "T9", "T11b9", "T13b9", "T7b9", "T7#9"}},
        {" (no3rd)", {"Tmaj7b5", "Tmaj7#5", "T7b5", "T7#5", "T7b5b9", "T7b5#9", "T7#5b9", "T7#5#9", "T9b5", "T9#5"}},
        {" (no3rd), (no5th), (no9th)", {"Tmaj11", "Tmaj13", "Tmaj13#11", "T11", "T13", "T13#11"}},
        {" (no5th)",
         {"Tmadd2", "Tmadd4", "Tmadd2add4", "Tm6", "Tm6/9", "Tm7", "Tmmaj7", "Tm7add4", "Tm7/6", "Tmadd9", "Tmmaj9",
          "Tm9", "T7sus2", "T7sus4", "T9sus4", "Tsus2sus4"}},
        {" (no5th), (no9th)", {"Tm11", "Tm13", "T13sus4"}},
    };
    // Inverted so each type key looks up its suffix string; a type missing here makes expected.at
    // throw and fail the test.
    std::map<std::string, std::string> expected;
    for (const auto& [suffixes, types] : variants)
        for (const auto& type : types)
            expected[type] = suffixes;

    // Walk the table: each type is followed directly by its variants, in the order 3rd, 5th, 9th.
    const auto& table = chordNameTable();
    // The 63 types split as 10 alone, 18 with two variants, 10 with one, 6 with three, 16 with one
    // and 3 with two, giving 10 + 54 + 20 + 24 + 32 + 9 = 149 entries.
    ASSERT_EQ(table.size(), 149u);
    std::size_t i = 0;
    for (const ChordType& type : chordTypes()) {
        ASSERT_LT(i, table.size());
        ASSERT_EQ(table[i].name, type.key);
        const std::string key(type.key);
        std::string suffixes;
        // Steps past the type's own entry, then takes each following name that starts with the key
        // plus " (", so "Tm7" is not taken as a variant of "Tm"; i ends on the next type's entry.
        for (++i; i < table.size() && table[i].name.starts_with(key + " ("); ++i)
            suffixes += (suffixes.empty() ? " " : ", ") + table[i].name.substr(key.size() + 1);
        EXPECT_EQ(suffixes, expected.at(key)) << key;
    }
    EXPECT_EQ(i, table.size());
}

TEST(ChordIdentificationTable, KeysSharedByEntriesInTableOrder)
{
    // Tadd2 listed before Tadd9 is what makes Tadd2 the first match for C,D,E,G above C.
    const std::map<std::string, Names> shared = {
        {"1,3,5,8,", {"Tadd2", "Tadd9"}},
        {"1,3,8,", {"Tadd2 (no3rd)", "Tadd9 (no3rd)", "Tsus2"}},
        {"1,3,5,", {"Tadd2 (no5th)", "Tadd9 (no5th)"}},
        {"1,6,8,", {"Tadd4 (no3rd)", "Tsus4"}},
        {"1,3,6,8,", {"Tadd2add4 (no3rd)", "Tsus2sus4"}},
        {"1,5,8,10,12,", {"Tmaj6/7", "Tmaj13 (no9th)"}},
        {"1,3,4,8,", {"Tmadd2", "Tmadd9"}},
        {"1,3,4,", {"Tmadd2 (no5th)", "Tmadd9 (no5th)"}},
        {"1,4,8,11,", {"Tm7", "T7#9 (no3rd)"}},
        {"1,4,6,8,11,", {"Tm7add4", "Tm11 (no9th)"}},
        {"1,4,7,11,", {"Tm7b5", "T7b5#9 (no3rd)"}},
        {"1,4,9,11,", {"Tm7#5", "T7#5#9 (no3rd)"}},
        {"1,5,6,8,11,", {"T7add4", "T11 (no9th)"}},
        {"1,6,8,11,", {"T7add4 (no3rd)", "T7sus4"}},
        {"1,5,8,10,11,", {"T7/6", "T13 (no9th)"}},
        {"1,3,8,11,", {"T9 (no3rd)", "T7sus2"}},
        {"1,3,6,8,11,", {"T11 (no3rd)", "T9sus4"}},
    };
    std::map<std::string, Names> byKey;
    for (const auto& entry : chordNameTable())
        byKey[entry.key].push_back(entry.name);
    // Comparing the whole map checks both which keys are shared and the order of their names.
    std::map<std::string, Names> found;
    for (const auto& [key, names] : byKey)
        if (names.size() > 1)
            found[key] = names;
    EXPECT_EQ(found, shared);
}

TEST(ChordIdentificationTable, KeysOfNames)
{
    EXPECT_EQ(chordNameKey("Tmaj7"), "1,5,8,12,");
    EXPECT_EQ(chordNameKey("Tmaj7"), chordIntervalKey("Tmaj7"));
    // Optional tones count: "(5)" is a tone of the key, and the no-5th variant drops it.
    EXPECT_EQ(chordNameKey("Tmaj6/7"), "1,5,8,10,12,");
    EXPECT_EQ(chordNameKey("Tmaj6/7 (no5th)"), "1,5,10,12,");
    // Tmaj11 on C is C,E,G,B,D,F, and D, fourteen half steps up, folds to "3"; the no-9th variant
    // drops that "3" from "1,3,5,6,8,12,".
    EXPECT_EQ(chordNameKey("Tmaj11 (no9th)"), "1,5,6,8,12,");
    // A name without the leading T, or a variant the table lacks (Tmaj has none), gives the empty
    // key.
    EXPECT_EQ(chordNameKey("maj7"), "");
    EXPECT_EQ(chordNameKey("Tmaj (no5th)"), "");
}

TEST(ChordIdentification, FirstMatchAndAllNames)
{
    struct Case {
        const char* notes;
        const char* root;
        const char* first;
        Names all;
    };
    const Case cases[] = {
        {"C,E,G", "C", "Tmaj", {"Cmaj"}},
        {"E,C,G,E,C", "C", "Tmaj", {"Cmaj"}},
        {"C,E,G", "E", "no chord", {}},
        {"C,E,G", "G", "no chord", {}},
        {"C,D,G", "C", "Tadd2 (no3rd)", {"Cadd2 (no3rd)", "Cadd9 (no3rd)", "Csus2"}},
        {"C,F,G", "C", "Tadd4 (no3rd)", {"Cadd4 (no3rd)", "Csus4"}},
        {"C,F,G", "G", "T7sus4 (no5th)", {"G7sus4 (no5th)"}},
        {"C,F,G", "F", "Tadd2 (no3rd)", {"Fadd2 (no3rd)", "Fadd9 (no3rd)", "Fsus2"}},
        {"C,E,G,A", "C", "Tadd6", {"Cadd6"}},
        {"C,E,G,A", "A", "Tm7", {"Am7", "A7#9 (no3rd)"}},
        // Either spelling, for the notes and for the root, which is written in as given.
        {"#F,A,C,E", "#F", "Tm7b5", {"#Fm7b5", "#F7b5#9 (no3rd)"}},
        {"bG,A,C,E", "Gb", "no chord", {}},
        {"bG,A,C,E", "bG", "Tm7b5", {"bGm7b5", "bG7b5#9 (no3rd)"}},
        {"A,#C,E,#G", "A", "Tmaj7", {"Amaj7"}},
        {"A,#C,#G", "A", "Tmaj7 (no5th)", {"Amaj7 (no5th)"}},
        // Triads have no variants: two notes of a major chord are no chord.
        {"C,E", "C", "no chord", {}},
        {"C,G", "C", "T5", {"C5"}},
        {"", "C", "no chord", {}},
        {"C,E,G", "x", "no chord", {}},
        {"C,E,G", "H", "no chord", {}},
        // Items that are not note names add nothing.
        {"C,E,G,x, D", "C", "Tmaj", {"Cmaj"}},
    };
    for (const Case& c : cases) {
        // firstChordName returns the table name with its T, or "no chord"; allChordNames writes
        // the root as given in place of the T for every entry with the key.
        EXPECT_EQ(firstChordName(c.notes, c.root), c.first) << c.notes << " above " << c.root;
        EXPECT_EQ(allChordNames(c.notes, c.root), c.all) << c.notes << " above " << c.root;
    }
}

// Every entry names its own notes, and is the first match unless an earlier entry has its key.
TEST(ChordIdentification, EveryEntryIsFoundByItsNotes)
{
    // D is note 3 counting C as 1, while twoOctaveSharp counts from 0, so key piece 5 maps to 2 +
    // 4 = 6, #F, four half steps above D.
    constexpr int kD = 3;
    std::set<std::string> seen;
    for (const auto& entry : chordNameTable()) {
        std::string notes;
        for (const std::string& piece : splitAt(entry.key, ","))
            notes += std::string(pitch::twoOctaveSharp(kD - 1 + parseNumber(piece) - 1)) + ",";
        const std::string first = firstChordName(notes, "D");
        // insert gives false for a key already met; those notes then match the earlier entry, so
        // this name must not come first.
        if (seen.insert(entry.key).second)
            EXPECT_EQ(first, entry.name) << notes;
        else
            EXPECT_NE(first, entry.name) << notes;
    }
}

} // namespace
} // namespace fretlore
