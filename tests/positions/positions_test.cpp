/*
 * Checks the scale positions that scalePositions builds in three systems (three notes per string,
 * two notes per string and CAGED) against a table of expected frets and fingers, and against
 * properties every position must have. The helpers build a PositionScale from a spelled scale and
 * a Neck from a fretboard type, a tuning text and a capo. fretsText and fingersText flatten a
 * position into text in the same layout the table uses. expectSound holds the shared rules: pitch
 * order, range on the board, completeness of the scale notes and finger order. The table test, the
 * numbering test, the unavailability test and the sweep over every scale all reuse it.
 */
#include "positions/positions.h"

#include "fretboard/types.h"
#include "music/scales.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace fretlore {
namespace {

// Spells the named scale on the root and turns each spelled name into a Note, in the order the
// spelling gives them, before building the position set from that list.
PositionScale scaleOn(std::string_view name, std::string_view root)
{
    NoteList notes;
    for (const auto& text : spellScale(name, root))
        notes.push_back(Note::fromName(text));
    return PositionScale(notes);
}

// An empty tuning text picks the type's default tuning; any other text is parsed. The capo goes
// onto the tuning before the Neck is built from it, so the neck's open notes and playable frets
// already reflect the capo.
Neck neckWith(int type, std::string_view tuning = {}, int capo = 0)
{
    Tuning t = tuning.empty() ? defaultTuning(type) : Tuning::parse(tuning);
    t.setCapo(capo);
    return Neck(type, t);
}

// The frets of each string, lowest string first: "3 5 7|3 5 7|...".
std::string fretsText(const ScalePosition& position)
{
    std::string text;
    for (const auto& string : position.strings) {
        if (!text.empty())
            text += '|';
        for (std::size_t i = 0; i < string.notes.size(); ++i)
            text += (i ? " " : "") + std::to_string(string.notes[i].fret);
    }
    return text;
}

// Uses the same layout as fretsText but shows finger numbers. An open string, or a note at the
// capo, shows 0, which is the rule expectSound enforces.
std::string fingersText(const ScalePosition& position)
{
    std::string text;
    for (const auto& string : position.strings) {
        if (!text.empty())
            text += '|';
        for (std::size_t i = 0; i < string.notes.size(); ++i)
            text += (i ? " " : "") + std::to_string(string.notes[i].finger);
    }
    return text;
}

// What every position must be, whatever the system: on the board and not behind the capo, rising in
// pitch from string to string and along each string, and every note of the set in each octave it
// spans (no step of the scale skipped between its lowest and highest note).
void expectSound(const ScalePosition& position, const PositionScale& scale, const Neck& neck)
{
    // Every failure below is printed with this position's title and frets, so a broken case names
    // the position it came from.
    SCOPED_TRACE(position.title() + ": " + fretsText(position));
    const auto notes = position.ascending();
    // The later checks index the notes and compare neighbours. Stopping on an empty position keeps
    // the scale-size check from reporting a confusing count.
    ASSERT_FALSE(notes.empty());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto& note = notes[i];
        EXPECT_TRUE(neck.playable(note.slot, note.fret)) << "slot " << note.slot << " fret " << note.fret;
        // The stored sound must equal what the neck sounds at that slot and fret. This catches a
        // position built for one tuning or capo and shown on another.
        EXPECT_EQ(note.sound, neck.soundAt(note.slot, note.fret));
        EXPECT_TRUE(scale.contains(note.sound.noteIndex));
        EXPECT_GE(note.fret, position.lowestFret);
        EXPECT_LE(note.fret, position.highestFret);
        if (i == 0)
            continue;
        const int from = notes[i - 1].sound.pitch();
        const int to = note.sound.pitch();
        // ASSERT stops at the first fall in pitch, so the gap check below never runs over a
        // reversed pair.
        ASSERT_LT(from, to) << "pitch falls at note " << i;
        // Every semitone strictly between two neighbouring notes must lie outside the scale.
        // between % 12 + 1 turns a pitch into the 1-based index that contains() takes: from 43 to
        // 47 the loop checks 44, 45 and 46 as indices 9, 10 and 11.
        for (int between = from + 1; between < to; ++between)
            EXPECT_FALSE(scale.contains(between % 12 + 1)) << "skips a scale note between notes " << i - 1 << " and " << i;
    }
    // Each note already passed contains(), so the number of distinct note indices equals the scale
    // size only when no scale note is missing.
    std::set<int> classes;
    for (const auto& note : notes)
        classes.insert(note.sound.noteIndex);
    EXPECT_EQ(static_cast<int>(classes.size()), scale.size()) << "some scale note missing";
    // Fingers rise along a string; only a string with more than four fretted notes (the chromatic
    // scale) reuses one.
    for (const auto& string : position.strings) {
        // Counts only the notes above the capo. Only a string with more than four fretted notes
        // may let two neighbouring notes share a finger.
        const auto fretted = std::count_if(string.notes.begin(), string.notes.end(),
                                           [&](const PositionNote& note) { return note.fret > neck.capo(); });
        int previousFinger = 0;
        for (const auto& note : string.notes) {
            // A note exactly at the capo fret is open and must have finger 0. A fretted note must
            // have a finger other than 0.
            const bool open = note.fret == neck.capo();
            EXPECT_EQ(note.finger == 0, open) << "slot " << note.slot << " fret " << note.fret;
            if (open)
                continue;
            // previousFinger starts at 0, so the first fretted note may take any finger from 1 up.
            // Each later note needs a higher finger, or the same finger on a crowded string.
            EXPECT_TRUE(note.finger > previousFinger || (fretted > 4 && note.finger == previousFinger))
                << "fingers must rise along a string: slot " << note.slot << " fret " << note.fret;
            previousFinger = note.finger;
        }
    }
}

// Every string must hold exactly perString notes. The callers apply this only to positions of the
// two per-string systems.
void expectPerString(const ScalePosition& position, int perString)
{
    for (const auto& string : position.strings)
        EXPECT_EQ(static_cast<int>(string.notes.size()), perString) << position.title() << " slot " << string.slot;
}

// One row of the table. frets and fingers use the fretsText and fingersText layout, and an empty
// fingers text skips the finger check.
struct Case {
    const char* what;
    const char* scale;
    const char* root;
    int fretboard;
    const char* tuning; // empty: the board's first
    int capo;
    PositionSystem system;
    int position;       // root numbering
    const char* frets;  // lowest string first
    const char* fingers;
};

class PositionTable : public testing::TestWithParam<Case> {};

// Finds the position numbered c.position and compares its frets, and its fingers if the row gives
// them. Every position of the scale on that neck, not only the one found, then passes expectSound.
// For the per-string systems each position must also be complete, with three or two notes on each
// string.
TEST_P(PositionTable, Frets)
{
    const Case& c = GetParam();
    const auto scale = scaleOn(c.scale, c.root);
    const Neck neck = neckWith(c.fretboard, c.tuning, c.capo);
    const auto positions = scalePositions(scale, neck, c.system);
    const auto found = std::find_if(positions.begin(), positions.end(),
                                    [&](const ScalePosition& p) { return p.number == c.position; });
    // Stops before the end iterator would be dereferenced when no position carries the number.
    ASSERT_NE(found, positions.end());
    EXPECT_EQ(fretsText(*found), c.frets);
    if (*c.fingers) {
        EXPECT_EQ(fingersText(*found), c.fingers);
    }
    for (const auto& position : positions) {
        expectSound(position, scale, neck);
        // CAGED shapes mix two and three notes on a string, as the table rows show, so neither
        // completeness nor a count per string is checked for them.
        if (c.system != PositionSystem::Caged) {
            EXPECT_TRUE(position.complete);
            expectPerString(position, c.system == PositionSystem::ThreePerString ? 3 : 2);
        }
    }
}

constexpr auto k3 = PositionSystem::ThreePerString;
constexpr auto k2 = PositionSystem::TwoPerString;
constexpr auto kCaged = PositionSystem::Caged;

// Each row's what text becomes its test name through the naming lambda below.
INSTANTIATE_TEST_SUITE_P(
    Positions, PositionTable,
    testing::Values(
        Case{"G major 3nps 1", "Major (Ionian)", "G", 0, "", 0, k3, 1, "3 5 7|3 5 7|4 5 7|4 5 7|5 7 8|5 7 8",
             "1 2 4|1 2 4|1 2 4|1 2 4|1 3 4|1 3 4"},
        Case{"A minor pentatonic box 1", "minor Pentatonic", "A", 0, "", 0, k2, 1, "5 8|5 7|5 7|5 7|5 8|5 8",
             "1 4|1 3|1 3|1 3|1 4|1 4"},
        Case{"A minor pentatonic box 2", "minor Pentatonic", "A", 0, "", 0, k2, 2, "8 10|7 10|7 10|7 9|8 10|8 10",
             "2 4|1 4|1 4|1 3|2 4|2 4"},
        // Drop D: the low string a tone down moves only that string's frets.
        Case{"G major 3nps 1, Drop D", "Major (Ionian)", "G", 0, "E,B,G,D,A,D,x", 0, k3, 1,
             "5 7 9|3 5 7|4 5 7|4 5 7|5 7 8|5 7 8", ""},
        // Starting on the open D would need a fret behind the nut on the A string: an octave up.
        Case{"G major 3nps 5, Drop D", "Major (Ionian)", "G", 0, "E,B,G,D,A,D,x", 0, k3, 5,
             "12 14 16|10 12 14|10 12 14|11 12 14|12 13 15|12 14 15", ""},
        Case{"A minor pentatonic box 1, seven strings", "minor Pentatonic", "A", 8, "", 0, k2, 1,
             "10 13|10 12|10 12|10 12|9 12|10 13|10 12", ""},
        Case{"E minor pentatonic box 1, bass", "minor Pentatonic", "E", 6, "", 0, k2, 1, "0 3|0 2|0 2|0 2",
             "0 3|0 2|0 2|0 2"},
        Case{"G major 3nps 1, bass", "Major (Ionian)", "G", 6, "", 0, k3, 1, "3 5 7|3 5 7|4 5 7|4 5 7", ""},
        // A capo at 2 makes fret 2 the open string: position 7 starts there, with no finger; the
        // E of position 6 lies behind the capo, so that position starts an octave up.
        Case{"G major 3nps 7, capo 2", "Major (Ionian)", "G", 0, "", 2, k3, 7, "2 3 5|2 3 5|2 4 5|2 4 5|3 5 7|3 5 7",
             "0 1 3|0 1 3|0 2 3|0 2 3|1 2 4|1 2 4"},
        Case{"G major 3nps 6, capo 2", "Major (Ionian)", "G", 0, "", 2, k3, 6, "12 14 15|12 14 15|12 14 16|12 14 16|13 15 17|14 15 17",
             ""},
        Case{"A major 3nps 1, capo 2", "Major (Ionian)", "A", 0, "", 2, k3, 1, "5 7 9|5 7 9|6 7 9|6 7 9|7 9 10|7 9 10", ""},
        Case{"C major CAGED C shape (open)", "Major (Ionian)", "C", 0, "", 0, kCaged, 1, "0 1 3|0 2 3|0 2 3|0 2|0 1 3|0 1 3",
             "0 1 3|0 2 3|0 2 3|0 2|0 1 3|0 1 3"},
        Case{"C major CAGED A shape", "Major (Ionian)", "C", 0, "", 0, kCaged, 2, "3 5|2 3 5|2 3 5|2 4 5|3 5 6|3 5",
             "2 4|1 2 4|1 2 4|1 3 4|1 3 4|2 4"},
        Case{"C major CAGED G shape", "Major (Ionian)", "C", 0, "", 0, kCaged, 3, "5 7 8|5 7 8|5 7 9|5 7|5 6 8|5 7 8", ""},
        Case{"C major CAGED E shape", "Major (Ionian)", "C", 0, "", 0, kCaged, 4,
             "7 8 10|7 8 10|7 9 10|7 9 10|8 10|7 8 10", "1 2 4|1 2 4|1 3 4|1 3 4|2 4|1 2 4"},
        Case{"C major CAGED D shape", "Major (Ionian)", "C", 0, "", 0, kCaged, 5,
             "10 12 13|10 12|9 10 12|9 10 12|10 12 13|10 12", ""},
        Case{"A minor CAGED E shape", "Aeolian (Natural minor)", "A", 0, "", 0, kCaged, 4,
             "5 7 8|5 7 8|5 7 9|5 7|5 6 8|5 7 8", ""},
        // With a capo at 3 the open E shape sounds G.
        Case{"G major CAGED E shape, capo 3", "Major (Ionian)", "G", 0, "", 3, kCaged, 4,
             "3 5 7|3 5 7|4 5 7|4 5|3 5 7|3 5", "0 2 4|0 2 4|1 2 4|1 2|0 2 4|0 2"}),
    [](const testing::TestParamInfo<Case>& info) {
        // Replaces every character that is not a letter or digit with an underscore, because gtest
        // parameter names may hold only those. For example, "G major 3nps 1, bass" becomes
        // "G_major_3nps_1__bass". The cast to unsigned char keeps isalnum defined for negative
        // char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Builds the same G major three-per-string positions numbered two ways. From the root, position k
// starts on the k-th scale degree. From the neck, numbers run from 1 in order of lowest fret,
// starting with the position on E.
TEST(Positions, NumberingFromTheRootOrFromTheNeck)
{
    const auto scale = scaleOn("Major (Ionian)", "G");
    const Neck neck;
    const auto byRoot = scalePositions(scale, neck, k3, PositionNumbering::Root);
    const auto byNeck = scalePositions(scale, neck, k3, PositionNumbering::Neck);
    // A seven-note scale gives seven positions under either numbering.
    ASSERT_EQ(byRoot.size(), 7u);
    ASSERT_EQ(byNeck.size(), 7u);
    // From the root: position k starts on the k-th degree, G A B C D E #F.
    std::string starts;
    for (const auto& position : byRoot)
        starts += std::string(position.startNote.name()) + " ";
    EXPECT_EQ(starts, "G A B C D E #F ");
    // Position 1 counted from the root starts at fret 3 on the lowest string, the same frets as
    // the table row "G major 3nps 1".
    EXPECT_EQ(byRoot.front().strings.front().notes.front().fret, 3);
    // From the neck: the open E position first, then upwards.
    EXPECT_EQ(byNeck.front().startNote.name(), "E");
    for (std::size_t i = 0; i < byNeck.size(); ++i) {
        EXPECT_EQ(byNeck[i].number, static_cast<int>(i) + 1);
        if (i > 0) {
            // LE rather than LT allows neighbouring positions to share their lowest fret.
            EXPECT_LE(byNeck[i - 1].lowestFret, byNeck[i].lowestFret);
        }
    }
    // CAGED from the root is the word's order; from the neck, G major's starts with the G shape at the nut.
    std::string shapes;
    // The five CAGED shapes of G major, numbered from the neck, must come out as the letters G E D
    // C A.
    for (const auto& position : scalePositions(scale, neck, kCaged, PositionNumbering::Neck))
        shapes += cagedShapeLetter(position.shape);
    EXPECT_EQ(shapes, "GEDCA");
}

// Each case pairs a system with a scale or neck it does not fit, together with the reason
// positionsUnavailable must give. scalePositions must throw invalid_argument for the same inputs,
// so a caller has to ask positionsUnavailable before building.
TEST(Positions, SystemsThatDoNotApplySayWhy)
{
    const Neck standard;
    const struct {
        PositionSystem system;
        const char* scale;
        Neck neck;
        const char* reason;
    } cases[] = {
        {k3, "minor Pentatonic", standard, "3 notes per string is for scales of six or more notes"},
        {k2, "Major (Ionian)", standard, "2 notes per string is for scales of five notes or fewer"},
        {kCaged, "Whole Tone", standard, "CAGED needs a major or minor triad on the root"},
        {kCaged, "Major (Ionian)", neckWith(0, "E,B,G,D,A,D,x"), "CAGED needs standard tuning (E A D G B E, a capo allowed)"},
        {kCaged, "Major (Ionian)", neckWith(6), "CAGED is for the six-string guitar"},
        {kCaged, "Major (Ionian)", neckWith(8), "CAGED is for the six-string guitar"},
    };
    for (const auto& c : cases) {
        const auto scale = scaleOn(c.scale, "C");
        // value_or("applies") turns an empty optional into text that matches no reason. A system
        // wrongly reported as fitting then fails with a readable value.
        EXPECT_EQ(positionsUnavailable(c.system, scale, c.neck).value_or("applies"), c.reason) << c.scale;
        EXPECT_THROW(scalePositions(scale, c.neck, c.system), std::invalid_argument);
    }
}

// Every scale of the catalogue on every root, in every system that applies, on a board of each kind.
TEST(Positions, EveryScaleEveryRootEverySystem)
{
    // Covers several fretboard types, a tuning given as text and a capo at 5 on the default board.
    // Each scale is built on each of the twelve roots and tried in each system on each neck.
    const std::vector<Neck> necks{Neck(), neckWith(0, "E,B,G,D,A,D,x"), neckWith(8), neckWith(6), neckWith(7),
                                  neckWith(0, "", 5), neckWith(4)};
    static constexpr const char* kRoots[] = {"C", "#C", "D", "#D", "E", "F", "#F", "G", "#G", "A", "#A", "B"};
    int made = 0;
    for (const auto& entry : scaleFormulaTable()) {
        for (const char* root : kRoots) {
            const auto scale = scaleOn(entry.name, root);
            for (const auto system : {k3, k2, kCaged}) {
                for (const auto& neck : necks) {
                    // Skips the combinations positionsUnavailable rejects, since scalePositions
                    // would throw on them.
                    if (positionsUnavailable(system, scale, neck))
                        continue;
                    SCOPED_TRACE(std::string(entry.name) + " on " + root + ", " +
                                 std::string(positionSystemName(system)) + ", fretboard " +
                                 std::to_string(neck.fretboardType()) + " " + neck.tuning().text() + " capo " +
                                 std::to_string(neck.capo()));
                    const auto positions = scalePositions(scale, neck, system);
                    // CAGED must always give five positions; the per-string systems give one
                    // position per scale note.
                    EXPECT_EQ(static_cast<int>(positions.size()), system == kCaged ? 5 : scale.size());
                    for (const auto& position : positions) {
                        expectSound(position, scale, neck);
                        // Incomplete per-string positions skip only the count per string; they
                        // still pass expectSound above.
                        if (system != kCaged && position.complete) {
                            expectPerString(position, system == k3 ? 3 : 2);
                        }
                        ++made;
                    }
                    // Leaves at the first neck whose positions fail, so one fault does not repeat
                    // across every remaining scale and root.
                    if (HasFailure())
                        return;
                }
            }
        }
    }
    // Fails if the loops checked nothing, as would happen if every combination were reported
    // unavailable.
    EXPECT_GT(made, 0);
}

} // namespace
} // namespace fretlore
