// The rules of a chart voicing, on voicings whose answer a guitarist can check by hand.

#include "chords/chart_voicing.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

// Turns a chart line into frets. It throws std::invalid_argument naming the line when the line
// does not parse, so a mistyped case fails loudly instead of dereferencing an empty optional.
ChartFrets frets(std::string_view line)
{
    const auto read = readChartVoicingLine(line);
    if (!read)
        throw std::invalid_argument("not a chart line: " + std::string(line));
    return *read;
}

TEST(ChartRules, CMajorVoicings)
{
    // One voicing of C major, with what the rules must report about it.
    struct Case {
        const char* line;
        const char* broken; // empty when the voicing keeps every rule
        // 0 where no four-finger fingering exists; such voicings still carry section and bass
        // facts.
        int fingers;
        ChartSection section;
        ChartBass bass;
    };
    const ChartChord cMajor = chartChord("Tmaj", "C");
    const Case cases[] = {
        {"x 3 2 0 1 0", "", 3, ChartSection::WithOpen, ChartBass::Root},
        {"8 10 10 9 8 8", "", 4, ChartSection::FullFretted, ChartBass::Root}, // index barre over all six
        {"x 3 5 5 5 3", "", 2, ChartSection::FullFretted, ChartBass::Root}, // the ring finger's row
        {"x x 5 5 5 8", "", 2, ChartSection::OtherFretted, ChartBass::Fifth}, // G in the bass
        {"3 3 2 0 1 0", "", 4, ChartSection::WithOpen, ChartBass::Fifth},     // low G under the open C
        {"x 3 2 0 1 1", "sounds F, not a chord tone", 3, ChartSection::WithOpen, ChartBass::Root},
        {"x 3 x x 1 x", "2 strings sound, fewer than 3", 2, ChartSection::OtherFretted, ChartBass::Root},
        {"x 3 5 5 x x", "leaves out the required 3", 3, ChartSection::OtherFretted, ChartBass::Root},
        {"x 7 5 5 5 x", "lowest note E is neither root nor fifth", 2, ChartSection::OtherFretted, ChartBass::Other},
        {"8 x x 9 8 8", "2 muted strings between sounding strings", 4, ChartSection::OtherFretted, ChartBass::Root},
        {"x 3 x 0 5 8", "spans 6 frets", 0, ChartSection::WithOpen, ChartBass::Root},
        {"8 7 5 x 5 8", "no four-finger fingering", 0, ChartSection::FullFretted, ChartBass::Root}, // no barre over x
        {"3 3 5 5 1 0", "no four-finger fingering", 0, ChartSection::WithOpen, ChartBass::Fifth}, // five frets at the nut
        {"x x 10 9 8 12", "", 4, ChartSection::OtherFretted, ChartBass::Root}, // ... and from the eighth
    };
    for (const Case& c : cases) {
        // Facts are checked even for voicings that break a rule, so finger count, section and bass
        // must come out for those too.
        const ChartVoicingFacts facts = chartVoicingFacts(cMajor, frets(c.line));
        EXPECT_EQ(brokenChartRule(cMajor, frets(c.line)), c.broken) << c.line;
        EXPECT_EQ(facts.fingers, c.fingers) << c.line;
        EXPECT_EQ(facts.section, c.section) << c.line;
        EXPECT_EQ(facts.bass, c.bass) << c.line;
    }
}

TEST(ChartRules, OptionalTonesAndSpelling)
{
    // fewestStrings is the fewest sounding strings the chord allows, and fifthInBass says whether
    // bassFifthClass is set, which lets the fifth stand lowest.
    const struct {
        const char* key;
        const char* spelling;
        int fewestStrings;
        bool fifthInBass;
    } cases[] = {
        {"Tmaj", "1, 3, 5", 3, true},
        {"T5", "1, 5", 2, false}, // an inverted power chord would be another chord
        {"T7", "1, 3, (5), b7", 3, true},
        {"Tm7b5", "1, b3, b5, b7", 3, false},
        {"T11", "1, 3, (5), b7, (9), 11", 3, true},
        {"Tmaj11", "1, 3, (5), 7, (9), 11", 3, true},
        {"T13", "1, 3, (5), b7, (9), 13", 3, true},
        {"Tm13", "1, b3, (5), b7, (9), (11), 13", 3, true},
        {"T13sus4", "1, 4, (5), b7, (9), (11), 13", 3, true},
        {"T7b9", "1, 3, (5), b7, b9", 3, true},
        {"Tdim7", "1, b3, b5, 6", 3, false},
    };
    for (const auto& c : cases) {
        const ChartChord chord = chartChord(c.key, "A");
        // Tones in parentheses are optional and may be left out of a voicing; the others are
        // required.
        EXPECT_EQ(chartSpelling(chord), c.spelling) << c.key;
        EXPECT_EQ(chord.fewestStrings, c.fewestStrings) << c.key;
        EXPECT_EQ(chord.bassFifthClass >= 0, c.fifthInBass) << c.key;
    }
    // The eleventh of T13sus4 may go, but its fourth is the same tone and may not.
    const ChartChord sus = chartChord("T13sus4", "C");
    EXPECT_EQ(brokenChartRule(sus, frets("8 8 8 x 10 x")), "") << "C F Bb A";
    // Dropping the string that carries the 13 breaks the chord, while dropping the 5 or 9 in the
    // first line did not.
    EXPECT_EQ(brokenChartRule(sus, frets("8 8 8 x x x")), "leaves out the required 13");
    EXPECT_EQ(brokenChartRule(sus, frets("8 x 8 x 10 x")), "leaves out the required 4");

    // An unknown type, or a root outside the names chartChord takes such as "bD", throws
    // std::out_of_range.
    EXPECT_THROW(chartChord("Tfoo", "C"), std::out_of_range);
    EXPECT_THROW(chartChord("Tmaj", "bD"), std::out_of_range);
}

TEST(ChartRules, LineFormat)
{
    // A line is a leading space, then six fields separated by spaces. Every field but the last is
    // padded to the widest field, so once a 12 is present a lone 9 becomes "9 ".
    const struct {
        ChartFrets frets;
        const char* line;
    } cases[] = {
        {{kMutedString, 3, 2, 0, 1, 0}, " x 3 2 0 1 0"},
        {{kMutedString, 12, 11, 9, 10, 9}, " x  12 11 9  10 9"},
        {{11, 8, 8, 11, 9, kMutedString}, " 11 8  8  11 9  x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writeChartVoicingLine(c.frets), c.line);
        // Reading must invert writing exactly.
        EXPECT_EQ(readChartVoicingLine(c.line), c.frets) << c.line;
    }
    // Rejected lines: five or seven fields, a fret above 14, a letter, a negative fret, a section
    // line, the count line and the empty line.
    for (const char* bad :
         {" x 3 2 0 1", " x 3 2 0 1 0 0", " x 3 2 0 1 15", " x 3 2 0 1 a", " x 3 -2 0 1 0", " M", "shapes:  5", ""})
        EXPECT_EQ(readChartVoicingLine(bad), std::nullopt) << bad;
    // For fret 15, outside 0..14, the facts throw, while brokenChartRule returns the problem as a
    // message instead.
    EXPECT_THROW(chartVoicingFacts(chartChord("Tmaj", "C"), {0, 0, 0, 0, 0, 15}), std::out_of_range);
    EXPECT_EQ(brokenChartRule(chartChord("Tmaj", "C"), {0, 0, 0, 0, 0, 15}), "fret 15 outside 0..14");
}

} // namespace
} // namespace fretlore
