// Voicings found by the chart rules for the neck actually played: any tuning, the basses and the
// seven-string guitar.

#include "chords/chart_maker.h"
#include "chords/chart_store.h"
#include "chords/hand.h"
#include "chords/positions.h"
#include "chords/voicings.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/chords.h"
#include "music/pitch.h"
#include "music/tunings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace fretlore {
namespace {

constexpr int kGuitar = 0;
constexpr int kBass = 6;
constexpr int kFiveStringBass = 7;
constexpr int kSevenString = 8;

FretboardModel tunedTo(std::string_view tuning)
{
    FretboardModel model;
    model.setTuning(Tuning::parse(tuning));
    return model;
}

bool holds(const Voicings& voicings, std::string_view line)
{
    return std::find(voicings.begin(), voicings.end(), Voicing::parse(line)) != voicings.end();
}

TEST(FoundVoicings, TheChordATuningIsMadeFor)
{
    struct Case {
        int row;
        const char* key;
        const char* root;
        const char* line;
    };
    const Case cases[] = {
        {22, "Tmaj", "G", "0 0 0 0 0 0 "},  // Open G
        {29, "Tsus4", "D", "0 0 0 0 0 0 "}, // DadGad
        {16, "Tmaj", "D", "0 0 0 2 3 2 "},  // Drop D
        {21, "Tm", "D", "0 0 0 0 0 0 "},    // D minor
        {16, "Tmaj", "D", "x x 0 2 3 2 "},  // the open D of standard tuning is still there
    };
    for (const Case& c : cases) {
        const FretboardModel model = tunedTo(tuningStringOfRow(c.row));
        const PositionGrid grid = chordPositions(c.key, c.root, true, MemoryChartStore(), kGuitar, model);
        EXPECT_TRUE(holds(grid.ordered, c.line)) << c.row << " " << c.key << " " << c.root;
    }
}

// Every found voicing sounds, through the fretboard model, the chord's tones only and all its
// required ones, and a chart keeps at most 63 of them.
TEST(FoundVoicings, SoundOnlyChordTonesOnEveryNeck)
{
    struct Case {
        int type;
        const char* tuning;
    };
    const Case cases[] = {
        {kGuitar, "D,A,G,D,A,D,x"}, {kGuitar, "D,B,G,D,G,D,x"},  {kBass, "x,x,G,D,A,E,x"},
        {kFiveStringBass, "x,x,G,D,A,E,B"}, {kSevenString, "E,B,G,D,A,E,B"},
    };
    for (const Case& c : cases) {
        const FretboardModel model = tunedTo(c.tuning);
        for (const char* key : {"Tmaj", "Tm7", "T7", "Tdim7", "T5"})
            for (const char* root : {"C", "#F", "A"}) {
                const std::string where = std::string(c.tuning) + " " + key + " " + root;
                const ChartChord chord = chartChord(key, root);
                const Voicings found = foundVoicings(key, root, c.type, model);
                EXPECT_LE(found.size(), std::size_t{63}) << where;
                for (const Voicing& voicing : found) {
                    const std::string line = voicing.line();
                    PitchClassSet sounded = 0;
                    int strings = 0;
                    for (const std::string& note : model.voicingNotes(voicing))
                        if (note != "x" && !note.empty()) {
                            sounded |= static_cast<PitchClassSet>(1u << (noteIndex(note) - 1));
                            ++strings;
                        }
                    EXPECT_EQ(sounded & ~chord.chordTones, 0) << where << ": " << line;
                    EXPECT_EQ(chord.requiredTones & ~sounded, 0) << where << ": " << line;
                    EXPECT_GE(strings, 2) << where << ": " << line;
                }
            }
    }
}

TEST(FoundVoicings, BassAndSevenStringUseTheirOwnStrings)
{
    // Four-string bass: six tokens, the two top slots silent, two strings at least, four frets at most.
    const FretboardModel bass = tunedTo("x,x,G,D,A,E,x");
    const Voicings bassVoicings = foundVoicings("Tmaj", "A", kBass, bass);
    ASSERT_FALSE(bassVoicings.empty());
    const ChartNeck neck = ChartNeck::of(bass.tuning(), kBass);
    for (const Voicing& voicing : bassVoicings) {
        const std::string line = voicing.line();
        ASSERT_EQ(voicing.stringCount(), 6) << line;
        EXPECT_TRUE(!voicing.fret(1) && !voicing.fret(2)) << line;
        const ChartVoicingFacts facts = neckVoicingFacts(chartChord("Tmaj", "A"), neck, *neckFrets(neck, voicing));
        EXPECT_LE(facts.span, 4) << line;
    }
    // A power chord on the bass: two strings are enough.
    EXPECT_TRUE(holds(foundVoicings("T5", "A", kBass, bass), "5 7 x x x x "));

    // Seven-string: the low B takes part.
    const Voicings seven = foundVoicings("Tmaj", "E", kSevenString, tunedTo("E,B,G,D,A,E,B"));
    EXPECT_TRUE(std::any_of(seven.begin(), seven.end(), [](const Voicing& voicing) {
        return voicing.stringCount() == 7 && voicing.fret(7).has_value();
    }));
}

TEST(FoundVoicings, AFifthBelowFollowsTheShapeItExtends)
{
    const ChartNeck openG = ChartNeck::of(Tuning::parse("D,B,G,D,G,D,x"), kGuitar);
    ChartRanking ranking;
    ranking.fifthBelowFollowsItsShape = true;
    const std::vector<NeckFrets> ranked = rankedNeckVoicings(chartChord("Tmaj", "G"), openG, ranking);
    std::vector<std::string> lines;
    for (const NeckFrets& frets : ranked)
        lines.push_back(neckVoicing(openG, frets).line());
    const auto shape = std::find(lines.begin(), lines.end(), "x 0 0 0 0 0 ");
    ASSERT_NE(shape, lines.end());
    ASSERT_NE(shape + 1, lines.end());
    EXPECT_EQ(*(shape + 1), "0 0 0 0 0 0 ");

    // Without the rule the fifth waits behind every root-bass shape.
    const std::vector<NeckFrets> plain = rankedNeckVoicings(chartChord("Tmaj", "G"), openG, ChartRanking{});
    EXPECT_NE(neckVoicing(openG, plain[static_cast<std::size_t>(shape - lines.begin()) + 1]).line(), "0 0 0 0 0 0 ");
}

TEST(FoundVoicings, VoicingsOfANeck)
{
    const ChartNeck bass = ChartNeck::of(Tuning::parse("x,x,G,D,A,E,x"), kBass);
    const auto frets = neckFrets(bass, Voicing::parse("x 3 2 0 x x"));
    ASSERT_TRUE(frets);
    EXPECT_EQ(*frets, (NeckFrets{-1, 3, 2, 0, -1, -1, -1}));
    EXPECT_EQ(neckVoicing(bass, *frets).line(), "x 3 2 0 x x ");
    EXPECT_FALSE(neckFrets(bass, Voicing::parse("x 3 2 0 1 x"))) << "slot 2 is not on a four-string bass";
    EXPECT_FALSE(neckFrets(bass, Voicing::parse("x 15 2 0 x x"))) << "beyond the chart's frets";
    const ChartNeck seven = ChartNeck::of(Tuning::reference(), kSevenString);
    EXPECT_EQ(neckVoicing(seven, *neckFrets(seven, Voicing::parse("x 3 2 0 1 0"))).line(), "x x 3 2 0 1 0 ");
}

TEST(FoundVoicings, OnlySixStringStandardKeepsTheStoredCharts)
{
    EXPECT_TRUE(storedChartsFit(kGuitar, Tuning::standard()));
    EXPECT_TRUE(storedChartsFit(5, Tuning::standard()));
    EXPECT_FALSE(storedChartsFit(kGuitar, Tuning::parse("E,B,G,D,A,D,x")));
    EXPECT_FALSE(storedChartsFit(kSevenString, Tuning::reference()));
    EXPECT_FALSE(storedChartsFit(kBass, Tuning::parse("x,x,G,D,A,E,x")));

    // A chart holding nothing but text lines stays empty in standard tuning, and is not asked elsewhere.
    MemoryChartStore store;
    store.setChart("Tmaj", "C", " C\n ==\n");
    EXPECT_TRUE(chordPositions("Tmaj", "C", true, store, kGuitar, FretboardModel()).ordered.empty());
    EXPECT_FALSE(chordPositions("Tmaj", "C", true, store, kGuitar, tunedTo("E,B,G,D,A,D,x")).ordered.empty());
}

// A tuning's strings that the fretboard lacks take no part: a seven-string tuning on the six-string
// neck leaves the low B out, a bass tuning on the guitar sounds its four strings, a guitar tuning on
// the bass sounds the bass's.
TEST(FoundVoicings, OnlyTheStringsTheNeckHas)
{
    struct Case {
        int board;
        const char* tuning;
        int strings; // the neck's strings that the tuning gives a note
    };
    const Case cases[] = {
        {kGuitar, "E,B,G,D,A,E,B", 6},        {kGuitar, "x,x,G,D,A,E,B", 4},  {kGuitar, "x,x,G,D,A,E,x", 4},
        {4, "E,B,G,D,A,E,B", 6},              {kBass, "E,B,G,D,A,E,x", 4},    {kBass, "x,x,F,C,G,D,A", 4},
        {kBass, "E,B,G,D,A,E,B", 4},          {kFiveStringBass, "E,B,G,D,A,E,x", 4},
        {kFiveStringBass, "E,B,G,D,A,E,B", 5}, {kSevenString, "x,x,G,D,A,E,B", 5},
    };
    for (const Case& c : cases) {
        const FretboardModel model = tunedTo(c.tuning);
        const FretboardTypeInfo& board = fretboardType(c.board);
        const std::string where = std::to_string(c.board) + " " + c.tuning;
        EXPECT_EQ(ChartNeck::of(model.tuning(), c.board).strings(), c.strings) << where;
        for (const char* key : {"Tmaj", "T5"}) {
            const PositionGrid grid = chordPositions(key, "C", true, MemoryChartStore(), c.board, model);
            EXPECT_FALSE(grid.ordered.empty()) << where << " " << key;
            for (const Voicing& voicing : grid.ordered) {
                EXPECT_LE(voicing.stringCount(), board.lastSlot) << where << ": " << voicing.line();
                for (int slot = 1; slot <= voicing.stringCount(); ++slot)
                    if (voicing.fret(slot)) {
                        EXPECT_TRUE(board.hasSlot(slot) && model.tuning().hasString(slot))
                            << where << ": " << voicing.line() << " sounds string " << slot;
                    }
            }
        }
    }
}

// Every voicing found in every tuning of the catalogue, on the fretboard it belongs to, is held by a
// four-finger hand and spans five frets only from the sixth fret up.
TEST(FoundVoicings, EveryHandHoldsThemInEveryTuning)
{
    for (int board = 0; board < kFretboardTypeCount; ++board) {
        if (board != kGuitar && board != kBass && board != kFiveStringBass && board != kSevenString)
            continue; // the other guitars have the same strings and tunings
        const TuningRun run = fretboardType(board).tuningRun();
        for (int row = run.first; row <= run.last; ++row) {
            const FretboardModel model = tunedTo(tuningStringOfRow(row));
            const ChartNeck neck = ChartNeck::of(model.tuning(), board);
            for (const char* key : {"Tmaj", "Tm7", "T7", "Tmaj7", "Tdim7", "T9", "Tsus4"}) {
                for (const Voicing& voicing : foundVoicings(key, "E", board, model)) {
                    const auto frets = neckFrets(neck, voicing);
                    ASSERT_TRUE(frets) << row << " " << key << ": " << voicing.line();
                    const std::vector<int> shape(frets->begin(), frets->begin() + neck.strings());
                    EXPECT_TRUE(fingerShape(shape)) << row << " " << key << ": " << voicing.line();
                    const auto lowest = voicing.lowestFret();
                    if (lowest && *voicing.highestFret() - *lowest >= 4) {
                        EXPECT_GE(*lowest, kHandWideReachFrom) << row << " " << key << ": " << voicing.line();
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace fretlore
