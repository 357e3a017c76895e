/*
 * Checks the chord tables and the functions built on them. It covers the chord blocks and open
 * templates, generating the voicings of a chord type on a root, placing a twelve-character pattern
 * at a root fret, and adapting voicing lists to other instruments and tunings. Voicings are
 * compared as text lines, lowest string first with x for a muted string. Unknown chord keys give
 * empty results, while unknown roots, short patterns and lines or tunings of the wrong length
 * throw.
 */
#include "chords/templates.h"
#include "chords/voicings.h"
#include "voicing_lines.h"

#include "fretboard/model.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace fretlore {
namespace {

TEST(Templates, BlocksCoverTheCatalogueAndOpenRecordsAgreeWithTheirNames)
{
    std::set<std::string_view> blockKeys;
    // Lines are counted as 1 + 6 per open template, plus 3 + 5 per record for each block, so 1591
    // fixes both tables' sizes together.
    std::size_t lines = 1 + 6 * openTemplates().size(); // the template list as text would hold
    for (std::size_t b = 0; b < chordBlocks().size(); ++b) {
        const ChordBlock& block = chordBlocks()[b];
        EXPECT_EQ(block.number, static_cast<int>(b));
        EXPECT_TRUE(isChordKey(block.key)) << block.key;
        EXPECT_TRUE(blockKeys.insert(block.key).second) << block.key;
        // A block may hold more records than its count, as block 56 below does.
        EXPECT_GE(block.records.size(), static_cast<std::size_t>(block.count)) << block.key;
        for (const VoicingTemplate& record : block.records) {
            EXPECT_EQ(record.pattern.size(), 12u) << block.key;
            EXPECT_TRUE(record.rootString >= 1 && record.rootString <= 6) << block.key;
        }
        lines += 3 + 5 * block.records.size();
    }
    EXPECT_EQ(blockKeys.size(), 63u);
    EXPECT_EQ(lines, 1591u);

    for (const OpenTemplate& open : openTemplates()) {
        // An open template's quality is the index of its chord block, and its root goes to
        // sharpName as rootNote + 1.
        const ChordBlock& block = chordBlocks().at(static_cast<std::size_t>(open.quality));
        const std::string name = openVoicingName(block.key, pitch::sharpName(open.rootNote + 1));
        EXPECT_EQ(open.name, name);
    }
}

TEST(Templates, SpotRowsAndTheUnreadRecordOfBlock56)
{
    const ChordBlock* tdim7 = findChordBlock("Tdim7");
    ASSERT_NE(tdim7, nullptr);
    EXPECT_EQ(tdim7->number, 42);
    EXPECT_EQ(tdim7->count, 12);
    EXPECT_EQ(tdim7->records[2].rootString, 3);
    EXPECT_EQ(tdim7->records[2].pattern, "+0xx-1+0-1xx");

    // Block 56 has a count of three but stores four records, and the fourth stays readable.
    const ChordBlock& b56 = chordBlocks()[56];
    EXPECT_EQ(b56.key, "Tm7/6");
    EXPECT_EQ(b56.count, 3);
    ASSERT_EQ(b56.records.size(), 4u);
    EXPECT_EQ(b56.records[3].rootString, 4);
    EXPECT_EQ(b56.records[3].pattern, "xxxx+0-2+0-4");

    EXPECT_EQ(chordBlocks()[30].key, "T7b9");
    EXPECT_EQ(chordBlocks()[30].count, 11);
    EXPECT_EQ(chordBlocks()[62].records.back().pattern, "xxxx+0+4+2+2");
    EXPECT_EQ(findOpenTemplate("TB7")->pattern, "xx+2+1+2+0+2");
    EXPECT_EQ(findOpenTemplate("TBmaj"), nullptr);
}

TEST(Generate, StatedExamples)
{
    struct Case {
        const char* key;
        const char* root;
        TextList lines;
    };
    const Case cases[] = {
        {"Tmaj",
         "C",
         {"x 3 2 0 1 0 ", "8 10 10 9 8 8 ", "x 3 5 5 5 3 ", "x x 10 12 13 12 ", "x 3 2 0 1 0 ", "x x 5 5 5 8 "}},
        {"Tm7/6", "A", {"5 7 5 5 7 5 ", "x 0 2 0 1 2 ", "x x 7 5 7 3 "}},
    };
    // In the C major case the open voicing appears twice, first and again in fifth place.
    for (const Case& c : cases)
        EXPECT_EQ(lines(generateVoicings(c.key, c.root)), c.lines) << c.key << " on " << c.root;

    const TextList cSharp = lines(generateVoicings("Tmaj", "#C"));
    // On #C the five block voicings remain, and the first is the 8 10 10 9 8 8 shape one fret
    // higher.
    ASSERT_EQ(cSharp.size(), 5u) << "no open voicing on #C";
    EXPECT_EQ(cSharp.front(), "9 11 11 10 9 9 ");

    EXPECT_EQ(generateVoicings("Tdim7", "G").at(2).line(), "12 x 11 12 11 x ") << "fret -1 moves up an octave";
    EXPECT_EQ(generateVoicings("T5", "E").back().line(), "x x x x 0 0 ");
    EXPECT_EQ(firstVoicing("T7b5b9", "A").line(), "5 x 5 3 4 x ");
    EXPECT_EQ(firstVoicing("Tm7", "A").line(), "x 0 2 0 1 0 ") << "the open voicing comes first";
}

TEST(Generate, UnknownKeysAndRoots)
{
    EXPECT_TRUE(generateVoicings("Tnone", "C").empty());
    EXPECT_TRUE(generateVoicings("maj", "C").empty());
    EXPECT_TRUE(generateVoicings("TCmaj", "C").empty()) << "an open-voicing name is no chord type";
    EXPECT_EQ(firstVoicing("Tnone", "C"), Voicing());
    // Roots must be sharp names: the flat spelling bD and the empty string both throw
    // out_of_range.
    EXPECT_THROW(generateVoicings("Tmaj", "bD"), std::out_of_range);
    EXPECT_THROW(generateVoicings("Tmaj", ""), std::out_of_range);
}

TEST(Generate, EveryTypeOnEveryRootGivesSixStringLinesWithinNineteenFrets)
{
    // Runs all chord types on all twelve sharp roots; value_or(0) counts a voicing without a
    // highest fret as zero.
    for (const ChordType& type : chordTypes())
        for (std::string_view root : pitch::kSharpNames) {
            const Voicings voicings = generateVoicings(type.key, root);
            const ChordBlock* block = findChordBlock(type.key);
            ASSERT_NE(block, nullptr);
            EXPECT_GE(voicings.size(), static_cast<std::size_t>(block->count));
            for (const Voicing& voicing : voicings) {
                ASSERT_EQ(voicing.stringCount(), 6) << voicing.line();
                EXPECT_LE(voicing.highestFret().value_or(0), 19) << type.key << " on " << root << ": " << voicing.line();
            }
        }
}

TEST(MakeVoicing, RootFretAndOctaveWrap)
{
    // String 1 is the high E and string 6 the low E: C is at fret 3 on string 5, and #D at fret 11
    // on string 1.
    EXPECT_EQ(referenceRootFret("C", 5), 3);
    EXPECT_EQ(referenceRootFret("E", 6), 0);
    EXPECT_EQ(referenceRootFret("#D", 1), 11);
    // Each string takes two characters, either xx or a signed offset from the root fret. At root
    // fret 3, +0 -1 -3 -2 -3 give 3 2 0 1 0.
    EXPECT_EQ(makeVoicing("xx+0-1-3-2-3", 3).line(), "x 3 2 0 1 0 ");
    // An offset below fret 0 moves the whole voicing up twelve frets: -1 +0 -1 -3 at root fret 0
    // become 11 12 11 9.
    EXPECT_EQ(makeVoicing("xxxx-1+0-1-3", 0).line(), "x x 11 12 11 9 ");
    EXPECT_EQ(makeVoicing("xxxx-1+1-0-0", 1).line(), "x x 0 2 1 1 ");
    EXPECT_THROW(makeVoicing("xx+0", 0), std::invalid_argument);
    EXPECT_THROW(referenceRootFret("Db", 1), std::out_of_range);
}

TEST(AdaptToInstrument, BassesSevenStringAndGuitars)
{
    // Tunings run from string 1 to string 7, with x for a string the instrument lacks; voicing
    // lines run the other way.
    FretboardModel bass4;
    bass4.setTuning(Tuning::parse("x,x,G,D,A,E,x"));
    FretboardModel bass5;
    bass5.setTuning(Tuning::parse("x,x,G,D,A,E,B"));
    FretboardModel seven;
    seven.setTuning(Tuning::parse("E,B,G,D,A,E,B"));
    FretboardModel guitar;

    struct Case {
        int type;
        const FretboardModel* model;
        TextList in;
        TextList out;
    };
    // In the four-string case the two top strings are muted, and a copy adding the open low string
    // follows. The seven-string case adds a copy with the low B at fret 1.
    const Case cases[] = {
        {6, &bass4, {"x 3 2 0 1 0 "}, {"x 3 2 0 x x ", "0 3 2 0 x x "}},
        {8, &seven, {"x 3 2 0 1 0 "}, {"x 3 2 0 1 0 ", "1 x 3 2 0 1 0 "}},
        {7, &bass5, {"x 3 2 0 1 0 "}, {"x 3 2 0 x x ", "1 x 3 2 0 x x ", "0 3 2 0 x x "}},
        // Frets 5 and 7 on the low strings are A and E; the low-E copy leaves only E.
        {6, &bass4, {"5 7 x x 1 0 "}, {"5 7 x x x x "}},
        // Nothing left but one note, or nothing at all.
        {6, &bass4, {"x x x 2 1 x "}, {}},
        {3, &guitar, {"x 3 2 0 1 0 ", "3 x "}, {"x 3 2 0 1 0 ", "3 x "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines(adaptToInstrument(parsed(c.in), c.type, *c.model)), c.out)
            << "type " << c.type << ": " << c.in.at(0);

    // An unknown type number, a three-string line and a seven-string line on the seven-string
    // model all throw out_of_range.
    EXPECT_THROW(adaptToInstrument(parsed({"x 3 2 0 1 0 "}), 9, guitar), std::out_of_range);
    EXPECT_THROW(adaptToInstrument(parsed({"3 2 0 "}), 7, bass5), std::out_of_range);
    EXPECT_THROW(adaptToInstrument(parsed({"1 x 3 2 0 1 0 "}), 8, seven), std::out_of_range) << "no eighth string";
}

TEST(TuningOffsets, ReducedToSixFretsEitherWay)
{
    // An entry is how many frets a string was lowered from standard, so a raised string goes
    // negative and a missing string gets 200.
    EXPECT_EQ(tuningOffsets(Tuning::parse("E,B,G,D,A,E,x")), (std::array<int, 7>{0, 0, 0, 0, 0, 0, 200}));
    EXPECT_EQ(tuningOffsets(Tuning::parse("E,B,G,D,A,D,x")), (std::array<int, 7>{0, 0, 0, 0, 0, 2, 200}));
    EXPECT_EQ(tuningOffsets(Tuning::parse("bE,bB,bG,bD,bA,bE,x")), (std::array<int, 7>{1, 1, 1, 1, 1, 1, 200}));
    // E down to B is seven semitones below, five above: the shorter way wins.
    EXPECT_EQ(tuningOffsets(Tuning::parse("B,B,G,D,A,F,A")), (std::array<int, 7>{5, 0, 0, 0, 0, -1, 2}));
    EXPECT_THROW(tuningOffsets(Tuning::parse("E,B,G")), std::out_of_range);
}

TEST(AdaptToTuning, StatedExamples)
{
    struct Case {
        const char* tuning;
        TextList in;
        TextList out;
    };
    // Each string's offset is added to its fret: with the low string down to D, 8 becomes 10, and
    // the C open shape is unchanged because that string is muted.
    const Case cases[] = {
        {"E,B,G,D,A,D,x", {"8 10 10 9 8 8 ", "x 3 2 0 1 0 "}, {"10 10 10 9 8 8 ", "x 3 2 0 1 0 "}},
        {"E,B,G,D,A,F,x", {"0 2 2 1 0 0 "}, {"11 14 14 13 12 12 "}},
        {"E,B,G,D,A,E,x", {"x 12 14 14 14 12 "}, {"x 12 14 14 14 12 ", "x 0 2 2 2 0 "}},
        // Span rule: frets 3 and 8 span six frets, 3 and 7 five.
        {"E,B,G,D,A,E,x", {"x 3 8 x x x ", "x 3 7 x x x "}, {"x 3 7 x x x "}},
        // Open strings neither count for the span nor move the octave copy.
        {"E,B,G,D,A,E,x", {"0 12 12 x x 0 ", "x x x x 0 0 "}, {"0 12 12 x x 0 ", "0 0 0 x x 0 ", "x x x x 0 0 "}},
        // A voicing that sounds a string the instrument lacks is dropped.
        {"x,x,G,D,A,E,x", {"x 3 2 0 1 0 "}, {}},
        // ... unless it frets nothing else: an open string there sits at fret 200, alone in its span.
        {"x,x,G,D,A,E,x", {"x x x x x 0 "}, {"x x x x x 200 "}},
        // Open strings moved below the nut: the voicing goes up an octave, open strings with it.
        {"E,B,G,D,A,F,x", {"0 x x x x x ", "0 2 x x x x "}, {"11 x x x x x ", "11 14 x x x x "}},
        // Moved onto fret 0, a string leaves the span and the octave copy.
        {"F,B,G,D,A,E,x", {"x x x x 13 1 "}, {"x x x x 13 0 ", "x x x x 1 0 "}},
    };
    // With the low string raised to F, 0 2 2 1 0 0 would reach fret -1, so the whole voicing moves
    // up twelve frets to 11 14 14 13 12 12.
    for (const Case& c : cases)
        EXPECT_EQ(lines(adaptToTuning(parsed(c.in), Tuning::parse(c.tuning))), c.out) << c.tuning << ": " << c.in.at(0);
}

} // namespace
} // namespace fretlore
