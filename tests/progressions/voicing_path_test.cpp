// The voicing families on a neck and the voice-led path through them, held against an exhaustive
// search.

#include "chords/qt/built_in_charts.h"
#include "fretboard/neck.h"
#include "music/tunings.h"
#include "progressions/families.h"
#include "progressions/planner.h"
#include "progressions/voice_leading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace fretlore {
namespace {

// Builds the built-in chart store once, on the first call, through a function-local static and
// hands the same store to every test after that.
const ChartStore& charts()
{
    static const auto store = builtInChartStore();
    return *store;
}

// Turns each voicing into its written form on the given neck, in the same order, so a test can
// look up a fingering by text. The expected texts below start at string 6 and end at string 1, as
// in "x x 5 7 6 7" for strings 4 to 1.
std::vector<std::string> lines(const Voicings& voicings, const Neck& neck)
{
    std::vector<std::string> result;
    for (const Voicing& voicing : voicings)
        result.push_back(voicingText(voicing, neck));
    return result;
}

// The pitch classes a voicing sounds, and the one in its bass.
std::set<int> classesOf(const Voicing& voicing, const Neck& neck)
{
    // Subtracting one from noteIndex gives a class counted from C as 0, which is how the tests
    // write chord tones: G7 is {7, 11, 2, 5}. A std::set drops doubled notes, so a voicing with
    // the root twice still compares equal to the bare chord tones.
    std::set<int> classes;
    for (int string = 1; string <= voicing.stringCount(); ++string)
        if (const auto fret = voicing.fret(string))
            classes.insert(neck.soundAt(string, *fret).noteIndex - 1);
    return classes;
}

int bassOf(const Voicing& voicing, const Neck& neck)
{
    // Takes the bass from the highest-numbered string that is played, walking down towards string
    // 1. It returns -1 when no string is played, a value no chord tone can match.
    for (int string = voicing.stringCount(); string >= 1; --string)
        if (const auto fret = voicing.fret(string))
            return neck.soundAt(string, *fret).noteIndex - 1;
    return -1;
}

std::vector<int> playedStrings(const Voicing& voicing)
{
    // Lists played strings from the highest-numbered down, bass first, so {4, 3, 2, 1} reads as
    // "strings 4 to 1, none skipped" and a drop 3 gap shows as a difference of 2 between the first
    // two entries.
    std::vector<int> strings;
    for (int string = voicing.stringCount(); string >= 1; --string)
        if (voicing.fret(string))
            strings.push_back(string);
    return strings;
}

TEST(VoicingFamilies, DropVoicingsOfG7)
{
    const Neck neck;
    const ChordSymbol g7 = readChordSymbol("G7");
    // G, B, D and F as classes from C = 0. Every drop 2 voicing must sound exactly these four, and
    // the set of basses must equal them too, so each inversion is present at least once.
    const std::set<int> tones{7, 11, 2, 5};

    const FamilyVoicings drop2 = familyVoicings(g7, VoicingFamily::Drop2, {1, 4}, neck, charts());
    const auto drop2Lines = lines(drop2.voicings, neck);
    // Four known drop 2 fingerings of G7 on the top four strings that must each be among the
    // family's voicings; the third uses open strings.
    for (const char* inversion : {"x x 5 7 6 7", "x x 9 10 8 10", "x x 0 0 0 1", "x x 3 4 3 3"})
        EXPECT_NE(std::find(drop2Lines.begin(), drop2Lines.end(), inversion), drop2Lines.end()) << inversion;
    std::set<int> basses;
    for (const Voicing& voicing : drop2.voicings) {
        EXPECT_EQ(classesOf(voicing, neck), tones) << voicingText(voicing, neck);
        EXPECT_EQ(playedStrings(voicing), (std::vector<int>{4, 3, 2, 1}));
        basses.insert(bassOf(voicing, neck));
    }
    EXPECT_EQ(basses, tones) << "every inversion";

    // Drop 3 over strings 2 to 6 must include "3 x 3 4 3 x", in which string 5 is muted between
    // the bass and the three upper voices.
    const FamilyVoicings drop3 = familyVoicings(g7, VoicingFamily::Drop3, {2, 6}, neck, charts());
    const auto drop3Lines = lines(drop3.voicings, neck);
    EXPECT_NE(std::find(drop3Lines.begin(), drop3Lines.end(), "3 x 3 4 3 x"), drop3Lines.end());
    for (const Voicing& voicing : drop3.voicings) {
        const auto strings = playedStrings(voicing);
        ASSERT_EQ(strings.size(), 4u);
        EXPECT_EQ(strings[0] - strings[1], 2) << "one string left empty above the bass";
        EXPECT_EQ(classesOf(voicing, neck), tones);
    }

    // Drop 2 and 4 leaves two muted strings. In "8 10 x 9 11 x", strings 4 and 1 are silent
    // between the two played pairs.
    const FamilyVoicings drop24 = familyVoicings(readChordSymbol("C7"), VoicingFamily::Drop24, {1, 6}, neck, charts());
    const auto drop24Lines = lines(drop24.voicings, neck);
    EXPECT_NE(std::find(drop24Lines.begin(), drop24Lines.end(), "8 10 x 9 11 x"), drop24Lines.end());
}

TEST(VoicingFamilies, TriadsShellsAndWhatAFamilyCannotVoice)
{
    const Neck neck;
    // Triads on strings 1 to 3 must sound C, E and G on exactly those three strings, with each of
    // the three notes in the bass somewhere.
    const FamilyVoicings triads = familyVoicings(readChordSymbol("C"), VoicingFamily::Triads, {1, 3}, neck, charts());
    std::set<int> basses;
    for (const Voicing& voicing : triads.voicings) {
        EXPECT_EQ(classesOf(voicing, neck), (std::set<int>{0, 4, 7}));
        EXPECT_EQ(playedStrings(voicing), (std::vector<int>{3, 2, 1}));
        basses.insert(bassOf(voicing, neck));
    }
    EXPECT_EQ(basses, (std::set<int>{0, 4, 7}));

    // Shells keep the root in the bass, so every Cmaj7 shell must have class 0 lowest. The two
    // listed fingerings put that root on string 6 and on string 5.
    const FamilyVoicings shells = familyVoicings(readChordSymbol("Cmaj7"), VoicingFamily::Shell, {1, 6}, neck, charts());
    const auto shellLines = lines(shells.voicings, neck);
    EXPECT_NE(std::find(shellLines.begin(), shellLines.end(), "8 x 9 9 x x"), shellLines.end());
    EXPECT_NE(std::find(shellLines.begin(), shellLines.end(), "x 3 2 4 x x"), shellLines.end());
    for (const Voicing& voicing : shells.voicings)
        EXPECT_EQ(bassOf(voicing, neck), 0);

    // Each row pairs a chord with a family and string range that cannot voice it. The family must
    // then return no voicings and a non-empty problem text instead of throwing.
    const struct {
        const char* chord;
        VoicingFamily family;
        StringSet strings;
    } refused[] = {
        {"C", VoicingFamily::Shell, {1, 6}},      // no seventh
        {"C5", VoicingFamily::Triads, {1, 6}},    // no third
        {"G7", VoicingFamily::Drop2, {1, 3}},     // four voices on three strings
        {"G7", VoicingFamily::Drop3, {1, 4}},     // needs five strings
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.chord);
        const FamilyVoicings none = familyVoicings(readChordSymbol(c.chord), c.family, c.strings, neck, charts());
        EXPECT_TRUE(none.voicings.empty());
        EXPECT_FALSE(none.problem.empty());
    }
}

TEST(VoicingFamilies, FollowTheNeckItsTuningAndCapo)
{
    // The tuning text lists string 1 first, so the sixth entry lowers the bass string to D and the
    // seventh string is marked absent. Shapes of D on that neck must still sound only D, F# and A.
    Tuning dropD = Tuning::parse("E,B,G,D,A,D,x");
    const Neck dropDNeck(0, dropD);
    for (const Voicing& voicing :
         familyVoicings(readChordSymbol("D"), VoicingFamily::Shapes, {1, 6}, dropDNeck, charts()).voicings)
        EXPECT_EQ(classesOf(voicing, dropDNeck), (std::set<int>{2, 6, 9})) << voicingText(voicing, dropDNeck);

    // With the capo on fret 2, drop 2 voicings of A7 must exist and none may be fretted below the
    // capo; lowestFret is dereferenced, so each voicing needs at least one fretted string.
    dropD.setCapo(2);
    const Neck capoNeck(0, dropD);
    const FamilyVoicings drop2 = familyVoicings(readChordSymbol("A7"), VoicingFamily::Drop2, {1, 4}, capoNeck, charts());
    ASSERT_FALSE(drop2.voicings.empty());
    for (const Voicing& voicing : drop2.voicings)
        EXPECT_GE(*voicing.lowestFret(), 2) << "nothing behind the capo";
}

TEST(VoicingFamilies, SlashBassesHoldInEveryChosenVoicing)
{
    const Neck neck;
    const Progression song = readProgression("C G/B Am Am/G F C/E D/F# G C/Bb");
    // Every family except Shell is tried, because shells always put the root in the bass and
    // cannot honour a slash bass.
    for (const VoicingFamily family : kVoicingFamilies) {
        if (family == VoicingFamily::Shell)
            continue;
        SCOPED_TRACE(std::string(familyWord(family)));
        ProgressionSettings settings;
        settings.family = family;
        settings.capo = 0;
        const PlannedProgression plan = planProgression(song, settings, neck, charts());
        for (const PlannedChord& chord : plan.chords) {
            if (!chord.symbol.bass)
                continue;
            SCOPED_TRACE(chord.symbol.text());
            // Shapes and triads voice every slash chord of the song; the drop voicings may find none.
            if (family == VoicingFamily::Shapes || family == VoicingFamily::Triads) {
                ASSERT_NE(chord.voicing(), nullptr) << chord.problem;
            }
            if (chord.voicing()) {
                EXPECT_EQ(bassOf(*chord.voicing(), neck), chord.symbol.bassClass());
            }
        }
    }
}

// Movement pairs voices at the least total distance and must give the same count in both
// directions. In the first case 48 stays, 52 goes to 53 and 55 goes to 57, which is 0 + 1 + 2 = 3.
// In the fourth, 43 to 48, 59 to 60, 62 to 64 and 65 to 64 give 5 + 1 + 2 + 1 = 9.
TEST(VoiceLeading, MovementPairsTheNotesTheCheapestWay)
{
    const struct {
        std::vector<int> from, to;
        int moved;
    } cases[] = {
        {{48, 52, 55}, {48, 53, 57}, 3},
        {{48, 52, 55, 60}, {47, 53, 55, 62}, 4},
        {{60}, {60, 64}, 4},          // one voice splits in two
        {{43, 59, 62, 65}, {48, 60, 64}, 9}, // the two top voices meet
        {{}, {60}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(voiceMovement(c.from, c.to), c.moved);
        EXPECT_EQ(voiceMovement(c.to, c.from), c.moved);
    }
}

// Keeps at most `most` voicings per chord from the whole neck, which bounds the brute force below
// to the product of the layer sizes, for example 8^4 = 4096 paths for four chords. A symbol the
// family cannot voice, such as N.C., leaves an empty layer.
std::vector<std::vector<VoicedCandidate>> candidatesOf(const std::string& chords, VoicingFamily family, std::size_t most,
                                                        const Neck& neck)
{
    std::vector<std::vector<VoicedCandidate>> result;
    for (const ChordSymbol& symbol : readProgression(chords).symbols()) {
        std::vector<VoicedCandidate> candidates;
        for (const Voicing& voicing : familyVoicings(symbol, family, wholeNeck(neck), neck, charts()).voicings)
            if (candidates.size() < most)
                candidates.push_back(voicedCandidate(voicing, neck));
        result.push_back(std::move(candidates));
    }
    return result;
}

// Walks every combination recursively and keeps the lowest pathCost. An empty layer keeps choice
// -1 and is stepped over, so a leaf is still reached and best never stays at its starting maximum.
long long bruteForce(const std::vector<std::vector<VoicedCandidate>>& candidates, const PathOptions& options)
{
    long long best = std::numeric_limits<long long>::max();
    std::vector<int> choice(candidates.size(), -1);
    std::function<void(std::size_t)> walk = [&](std::size_t i) {
        if (i == candidates.size()) {
            best = std::min(best, pathCost(candidates, choice, options));
            return;
        }
        if (candidates[i].empty())
            return walk(i + 1);
        for (std::size_t c = 0; c < candidates[i].size(); ++c) {
            choice[i] = static_cast<int>(c);
            walk(i + 1);
        }
        choice[i] = -1;
    };
    walk(0);
    return best;
}

TEST(VoiceLeading, TheDynamicProgramFindsTheExhaustiveMinimum)
{
    const Neck neck;
    const struct {
        const char* chords;
        VoicingFamily family;
        std::size_t most;
        bool topByStep;
    } cases[] = {
        {"C Am F G", VoicingFamily::Shapes, 8, false},
        {"Dm7 G7 Cmaj7 A7", VoicingFamily::Drop2, 8, false},
        {"Dm7 G7 Cmaj7 A7", VoicingFamily::Drop2, 8, true},
        {"C N.C. G/B Am", VoicingFamily::Triads, 9, false},
        {"Cmaj7 Fmaj7 Bm7b5 E7 Am7", VoicingFamily::Shell, 6, true},
        {"Eb Cm Ab Bb Eb", VoicingFamily::Drop3, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chords);
        const auto candidates = candidatesOf(c.chords, c.family, c.most, neck);
        const PathOptions options{c.topByStep};
        const VoicedPath path = planPath(candidates, options);
        // The dynamic program must match the exhaustive minimum, its reported cost must equal a
        // fresh costing of its own choice, and it must leave -1 exactly where a layer is empty.
        EXPECT_EQ(path.cost, bruteForce(candidates, options));
        EXPECT_EQ(path.cost, pathCost(candidates, path.choice, options));
        for (std::size_t i = 0; i < candidates.size(); ++i)
            EXPECT_EQ(path.choice[i] < 0, candidates[i].empty());
    }
}

TEST(VoiceLeading, APinnedChordHoldsAndTheRestReplansAroundIt)
{
    const Neck neck;
    const Progression song = readProgression("Dm7 G7 Cmaj7 Fmaj7 Bm7b5");
    ProgressionSettings settings;
    settings.family = VoicingFamily::Drop2;
    settings.strings = StringSet{1, 4};
    settings.capo = 0;
    const PlannedProgression free = planProgression(song, settings, neck, charts());

    // Pin the middle chord to a voicing the free path did not take.
    const PlannedChord& middle = free.chords[2];
    ASSERT_GT(middle.candidates.size(), 1u);
    // Picks index 1 when the free path took 0, otherwise 0, so the pin always differs from the
    // free choice. Holding it can only make the total cost equal or higher.
    const int other = middle.chosen == 0 ? 1 : 0;
    const Voicing pinned = middle.candidates[static_cast<std::size_t>(other)].voicing;
    settings.pins[2] = pinned;
    const PlannedProgression held = planProgression(song, settings, neck, charts());
    ASSERT_NE(held.chords[2].voicing(), nullptr);
    EXPECT_EQ(*held.chords[2].voicing(), pinned);
    EXPECT_GE(held.cost, free.cost);

    // The rest is the cheapest among every path through the pin.
    std::vector<std::vector<VoicedCandidate>> candidates;
    for (const PlannedChord& chord : held.chords)
        candidates.push_back(chord.candidates);
    for (auto& layer : candidates)
        if (layer.size() > 7)
            layer.resize(7);
    std::vector<int> heldChoice;
    for (std::size_t i = 0; i < held.chords.size(); ++i)
        heldChoice.push_back(held.chords[i].chosen);
    const bool heldWithinTrimmed = std::all_of(heldChoice.begin(), heldChoice.end(), [](int c) { return c < 7; });
    if (heldWithinTrimmed) {
        EXPECT_EQ(pathCost(candidates, heldChoice), bruteForce(candidates, {}));
    }
    // The reported cost must also equal pathCost over the full, uncut layers, which the lambda
    // rebuilds from the held plan.
    EXPECT_EQ(held.cost, pathCost([&] {
                  std::vector<std::vector<VoicedCandidate>> all;
                  for (const PlannedChord& chord : held.chords)
                      all.push_back(chord.candidates);
                  return all;
              }(),
                                  heldChoice));

    // Index 9 is past the five chords of the song, so planning with that pin must throw
    // std::invalid_argument.
    settings.pins[9] = pinned;
    EXPECT_THROW(planProgression(song, settings, neck, charts()), std::invalid_argument);
}

TEST(VoiceLeading, FretRangeAndTopVoiceByStep)
{
    const Neck neck;
    const Progression song = readProgression("Dm7 G7 Cmaj7 A7 Dm7");
    ProgressionSettings settings;
    settings.family = VoicingFamily::Drop2;
    settings.strings = StringSet{1, 4};
    settings.capo = 0;
    // Frets 5 to 8 must hold every drop 2 voicing of this song, counted by both the lowest and the
    // highest fretted string.
    settings.fretRange = std::pair(5, 8);
    const PlannedProgression inPosition = planProgression(song, settings, neck, charts());
    for (const PlannedChord& chord : inPosition.chords) {
        ASSERT_NE(chord.voicing(), nullptr) << chord.symbol.text() << ": " << chord.problem;
        EXPECT_GE(*chord.voicing()->lowestFret(), 5);
        EXPECT_LE(*chord.voicing()->highestFret(), 8);
    }

    settings.fretRange.reset();
    settings.topVoiceByStep = true;
    const PlannedProgression stepwise = planProgression(song, settings, neck, charts());
    // The top voice is the pitch on the lowest-numbered played string. The check allows at most
    // two semitones between neighbouring chords' top notes.
    const auto top = [&neck](const Voicing& voicing) {
        for (int string = 1; string <= voicing.stringCount(); ++string)
            if (const auto fret = voicing.fret(string))
                return neck.soundAt(string, *fret).pitch();
        return -1;
    };
    for (std::size_t i = 1; i < stepwise.chords.size(); ++i)
        EXPECT_LE(std::abs(top(*stepwise.chords[i].voicing()) - top(*stepwise.chords[i - 1].voicing())), 2)
            << "drop 2 on the top strings always has a top note a step away";

    // Frets 0 to 1 leave no room for the first chord, and its problem text must name that range as
    // "within frets 0-1".
    settings.fretRange = std::pair(0, 1);
    const PlannedProgression cramped = planProgression(song, settings, neck, charts());
    EXPECT_NE(cramped.chords[0].problem.find("within frets 0-1"), std::string::npos) << cramped.chords[0].problem;
}

} // namespace
} // namespace fretlore
