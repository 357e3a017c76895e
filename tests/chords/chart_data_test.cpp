// The chord charts the program carries: every line of every stored chart held to the chart rules and
// the chart text format, and the stored files held to what the chart generator writes today.

#include "chart_generator.h"
#include "chords/chart_voicing.h"
#include "chords/hand.h"
#include "chords/qt/built_in_charts.h"
#include "chords/voicings.h"
#include "fretboard/model.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace fretlore {
namespace {

// The chord types the store has no record of; "Chords +" shows their generated voicings.
const std::set<std::string_view> kWithoutRecord = {"Tmaj9#11", "Tmaj13#11", "T11b9",  "T13#11", "T13b9",
                                                   "T7b5b9",   "T7b5#9",    "T7#5b9", "T7#5#9", "Tsus2sus4"};

struct Totals {
    std::size_t charts = 0;
    std::array<std::size_t, 3> perSection{};
};

// The pitch classes of the notes a line sounds, read through the fretboard model as the window
// reads a voicing.
std::set<int> soundedNotes(const FretboardModel& model, std::string_view line)
{
    std::set<int> notes;
    for (const std::string& note : model.voicingNotes(Voicing::parse(line)))
        if (note != "x" && !note.empty())
            notes.insert(noteIndex(note));
    return notes;
}

// Checks one chart text line by line; returns the number of voicings per section.
void checkChart(std::string_view key, std::string_view root, std::string_view text, const FretboardModel& model,
                Totals& totals)
{
    const std::string where = std::string(key) + " on " + std::string(root);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool pairedReturn = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        const bool pairedFeed = text[at] == '\n' && at > 0 && text[at - 1] == '\r';
        ASSERT_TRUE((text[at] != '\r' || pairedReturn) && (text[at] != '\n' || pairedFeed))
            << where << ": every line ends in CR LF";
    }
    ASSERT_TRUE(text.ends_with("\r\n")) << where;

    const TextList lines = chartLines(text);
    const ChartChord chord = chartChord(key, root);
    std::set<int> chordNotes;
    for (const std::string& note : spellFormula(chordFormula(key), root))
        chordNotes.insert(noteIndex(note));

    ASSERT_GE(lines.size(), 8u) << where;
    const std::string& title = lines[0];
    ASSERT_TRUE(title.size() > 1 && title[0] == ' ' && title[1] != ' ') << where << ": title \"" << title << "\"";
    EXPECT_EQ(lines[1], " " + std::string(title.size(), '=')) << where;
    EXPECT_EQ(lines[2], " Spelling: " + chartSpelling(chord)) << where;

    std::size_t i = 3;
    std::size_t voicings = 0;
    std::set<ChartFrets> seen;
    int lastSection = -1;
    while (i < lines.size() && lines[i].size() == 2 && lines[i][0] == ' ') {
        const auto section = std::find_if(kChartSections.begin(), kChartSections.end(),
                                          [&](ChartSection s) { return chartSectionLetter(s) == lines[i][1]; });
        ASSERT_NE(section, kChartSections.end()) << where << ": section line \"" << lines[i] << "\"";
        const int index = static_cast<int>(section - kChartSections.begin());
        ASSERT_GT(index, lastSection) << where << ": sections M, O, E in this order, each once";
        lastSection = index;
        ASSERT_LT(i + 1, lines.size()) << where;
        EXPECT_EQ(lines[i + 1], chartSectionRule(*section)) << where;
        i += 2;
        std::size_t inSection = 0;
        for (; i < lines.size(); ++i) {
            const std::optional<ChartFrets> frets = readChartVoicingLine(lines[i]);
            if (!frets)
                break;
            const std::string& line = lines[i];
            EXPECT_EQ(writeChartVoicingLine(*frets), line) << where << ": written form";
            EXPECT_EQ(brokenChartRule(chord, *frets), "") << where << ": \"" << line << "\"";
            // Held by a four-finger hand, and five frets wide only from the sixth fret up.
            EXPECT_TRUE(fingerShape(*frets)) << where << ": \"" << line << "\"";
            const Voicing voicing = chartVoicing(*frets);
            if (const auto lowest = voicing.lowestFret(); lowest && *voicing.highestFret() - *lowest >= 4) {
                EXPECT_GE(*lowest, kHandWideReachFrom) << where << ": \"" << line << "\"";
            }
            EXPECT_EQ(chartVoicingFacts(chord, *frets).section, *section) << where << ": \"" << line << "\"";
            EXPECT_TRUE(seen.insert(*frets).second) << where << ": \"" << line << "\" twice";
            const std::set<int> sounded = soundedNotes(model, line);
            EXPECT_TRUE(std::includes(chordNotes.begin(), chordNotes.end(), sounded.begin(), sounded.end()))
                << where << ": \"" << line << "\" sounds a note outside the chord";
            ++inSection;
        }
        EXPECT_GT(inSection, 0u) << where << ": an empty section is left out";
        totals.perSection[static_cast<std::size_t>(index)] += inSection;
        voicings += inSection;
    }
    ASSERT_EQ(lines.size(), i + 2) << where << ": after the sections come the count line and the last line";
    EXPECT_EQ(lines[i], "shapes:  " + std::to_string(voicings)) << where;
    EXPECT_EQ(lines[i + 1], " ") << where;
    EXPECT_GT(voicings, 0u) << where;
    EXPECT_LE(voicings, static_cast<std::size_t>(charts::kMostChartVoicings)) << where;
    ++totals.charts;
}

TEST(StoredCharts, EveryLineKeepsTheChartRules)
{
    const auto store = builtInChartStore();
    const FretboardModel model;

    std::set<std::string> expectedKeys;
    for (const ChordType& type : chordTypes())
        if (!kWithoutRecord.contains(type.key))
            expectedKeys.emplace(type.key);
    const TextList keys = store->keys();
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expectedKeys);
    EXPECT_EQ(keys.size(), 53u);

    Totals totals;
    for (const std::string& key : keys)
        for (const std::string_view root : pitch::kSharpNames) {
            const std::string_view text = store->chartText(key, root);
            if (key == "Tsus4" && root == "G") {
                EXPECT_EQ(text, "") << "the one empty field";
                continue;
            }
            checkChart(key, root, text, model, totals);
        }
    EXPECT_EQ(totals.charts, 635u);
    const std::size_t all = totals.perSection[0] + totals.perSection[1] + totals.perSection[2];
    RecordProperty("voicings", std::to_string(all));
    RecordProperty("M", std::to_string(totals.perSection[0]));
    RecordProperty("O", std::to_string(totals.perSection[1]));
    RecordProperty("E", std::to_string(totals.perSection[2]));
    EXPECT_GT(all, 25000u);
}

TEST(StoredCharts, AreWhatTheGeneratorWrites)
{
    for (const std::string_view key : charts::recordKeys()) {
        // Appended piece by piece: GCC 12 warns falsely about the chained temporaries.
        std::string path = FRETLORE_SOURCE_DIR "/data/charts/";
        path += charts::chartFileName(key);
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.is_open()) << path;
        const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(stored == charts::chartFile(key)) << path << " differs from what the generator writes now";
    }
}

TEST(ChartGenerator, TitlesAndTheShapesEveryPlayerKnows)
{
    EXPECT_EQ(charts::chartTitle("Tmadd2add4", "#D"), " D#madd2add4");
    EXPECT_EQ(charts::chartTitle("Tmaj", "A"), " A");
    EXPECT_EQ(charts::chartTitle("Tadd6", "C"), " C6");
    EXPECT_EQ(charts::chartTitle("Tm7", "#F"), " F#m7");
    EXPECT_EQ(charts::chartFileName("T7#5"), "T7sharp5.chart");
    EXPECT_EQ(charts::chartFileName("T6/9"), "T6-9.chart");

    // The open C, the A-shape barre and the E-shape barre all make the chart of C.
    const charts::ChartSections c = charts::chartSections(chartChord("Tmaj", "C"));
    const auto holds = [](const std::vector<ChartFrets>& section, const char* line) {
        return std::find(section.begin(), section.end(), *readChartVoicingLine(line)) != section.end();
    };
    EXPECT_TRUE(holds(c[2], "x 3 2 0 1 0"));
    EXPECT_TRUE(holds(c[0], "x 3 5 5 5 3"));
    EXPECT_TRUE(holds(c[0], "8 10 10 9 8 8"));
    // Past the shapes of the templates, root in the bass ranks before the fifth, except that a shape
    // with the fifth added below a root-bass shape follows that shape at once.
    for (const char* key : {"Tm7", "Tmaj", "T9"}) {
        const ChartChord chord = chartChord(key, "A");
        const Voicings templates = generateVoicings(key, "A");
        const std::vector<ChartFrets> ranked = charts::rankedVoicings(chord);
        bool fifthSeen = false;
        bool variantSeen = false;
        std::optional<ChartFrets> lastRootBass;
        for (const ChartFrets& frets : ranked) {
            const Voicing voicing = chartVoicing(frets);
            const std::string line = voicing.line();
            const bool fifth = chartVoicingFacts(chord, frets).bass == ChartBass::Fifth;
            if (!fifth)
                lastRootBass = frets;
            if (std::find(templates.begin(), templates.end(), voicing) != templates.end())
                continue;
            if (!fifth) {
                EXPECT_FALSE(fifthSeen) << key << ": " << line << " after the fifths";
                continue;
            }
            // A variant: the shape it extends, with the lowest string muted, came last of the root-bass shapes.
            ChartFrets upper = frets;
            *std::find_if(upper.begin(), upper.end(), [](int f) { return f != kMutedString; }) = kMutedString;
            const bool variant = lastRootBass == upper;
            variantSeen = variantSeen || variant;
            fifthSeen = fifthSeen || !variant;
        }
        EXPECT_TRUE(fifthSeen) << key;
        EXPECT_TRUE(variantSeen) << key;
    }

    // The A-form barres with the fifth below, symmetric chords in any inversion, and no backward
    // stretch of the lowest string.
    const auto chart = [&holds](const char* key, const char* root, std::size_t section, const char* line) {
        return holds(charts::chartSections(chartChord(key, root))[section], line);
    };
    EXPECT_TRUE(chart("Tmaj", "C", 0, "3 3 5 5 5 3"));
    EXPECT_TRUE(chart("Tm", "C", 0, "3 3 5 5 4 3"));
    EXPECT_TRUE(chart("T7", "C", 0, "3 3 5 3 5 3"));
    EXPECT_TRUE(chart("Tmaj7", "C", 0, "3 3 5 4 5 3"));
    EXPECT_TRUE(chart("Tdim7", "C", 1, "x x 1 2 1 2"));
    EXPECT_FALSE(chart("Tm", "A", 1, "5 3 2 2 1 x"));
    EXPECT_EQ(brokenChartRule(chartChord("Tmaj", "#A"), *readChartVoicingLine("6 5 3 3 3 6")), "")
        << "the G-form barre reaches back three frets, and stays";
    EXPECT_EQ(brokenChartRule(chartChord("Tm", "A"), *readChartVoicingLine("5 3 2 2 1 x")),
              "the lowest string stretches back 4 frets");

    EXPECT_EQ(charts::chartText("Tsus4", "G"), "");
}

} // namespace
} // namespace fretlore
