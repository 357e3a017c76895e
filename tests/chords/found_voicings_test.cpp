// Voicings found by the chart rules for the neck actually played: any tuning, the basses and the
// seven-string guitar.

#include "chords/chart_maker.h"
#include "chords/chart_store.h"
#include "chords/positions.h"
#include "chords/voicings.h"
#include "fretboard/model.h"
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

bool holds(const TextList& lines, std::string_view line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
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
                const TextList lines = foundVoicings(key, root, c.type, model);
                EXPECT_LE(lines.size(), std::size_t{63}) << where;
                for (const std::string& line : lines) {
                    PitchClassSet sounded = 0;
                    int strings = 0;
                    for (const std::string& note : model.voicingNotes(Voicing::parse(line)))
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
    const TextList bassLines = foundVoicings("Tmaj", "A", kBass, bass);
    ASSERT_FALSE(bassLines.empty());
    const ChartNeck neck = ChartNeck::of(bass.tuning(), true);
    for (const std::string& line : bassLines) {
        const TextList tokens = voicingTokens(line);
        ASSERT_EQ(tokens.size(), 6u) << line;
        EXPECT_TRUE(tokens[4] == "x" && tokens[5] == "x") << line;
        const ChartVoicingFacts facts = neckVoicingFacts(chartChord("Tmaj", "A"), neck, *readNeckVoicingLine(neck, line));
        EXPECT_LE(facts.span, 4) << line;
    }
    // A power chord on the bass: two strings are enough.
    EXPECT_TRUE(holds(foundVoicings("T5", "A", kBass, bass), "5 7 x x x x "));

    // Seven-string: the low B takes part.
    const TextList seven = foundVoicings("Tmaj", "E", kSevenString, tunedTo("E,B,G,D,A,E,B"));
    EXPECT_TRUE(std::any_of(seven.begin(), seven.end(), [](const std::string& line) {
        return voicingTokens(line).size() == 7 && voicingTokens(line).front() != "x";
    }));
}

TEST(FoundVoicings, AFifthBelowFollowsTheShapeItExtends)
{
    const ChartNeck openG = ChartNeck::of(Tuning::parse("D,B,G,D,G,D,x"), false);
    ChartRanking ranking;
    ranking.fifthBelowFollowsItsShape = true;
    const std::vector<NeckFrets> ranked = rankedNeckVoicings(chartChord("Tmaj", "G"), openG, ranking);
    std::vector<std::string> lines;
    for (const NeckFrets& frets : ranked)
        lines.push_back(neckVoicingLine(openG, frets));
    const auto shape = std::find(lines.begin(), lines.end(), "x 0 0 0 0 0 ");
    ASSERT_NE(shape, lines.end());
    ASSERT_NE(shape + 1, lines.end());
    EXPECT_EQ(*(shape + 1), "0 0 0 0 0 0 ");

    // Without the rule the fifth waits behind every root-bass shape.
    const std::vector<NeckFrets> plain = rankedNeckVoicings(chartChord("Tmaj", "G"), openG, ChartRanking{});
    EXPECT_NE(neckVoicingLine(openG, plain[static_cast<std::size_t>(shape - lines.begin()) + 1]), "0 0 0 0 0 0 ");
}

TEST(FoundVoicings, LinesOfANeck)
{
    const ChartNeck bass = ChartNeck::of(Tuning::parse("x,x,G,D,A,E,x"), true);
    const auto frets = readNeckVoicingLine(bass, "x 3 2 0 x x");
    ASSERT_TRUE(frets);
    EXPECT_EQ(neckVoicingLine(bass, *frets), "x 3 2 0 x x ");
    EXPECT_FALSE(readNeckVoicingLine(bass, "x 3 2 0 1 x")) << "slot 2 is not on a four-string bass";
    EXPECT_FALSE(readNeckVoicingLine(bass, "x 15 2 0 x x")) << "beyond the chart's frets";
    EXPECT_EQ(neckVoicingLine(ChartNeck::standardGuitar(), *readNeckVoicingLine(ChartNeck::standardGuitar(), "x 3 2 0 1 0")),
              "x 3 2 0 1 0 ");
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

} // namespace
} // namespace fretlore
