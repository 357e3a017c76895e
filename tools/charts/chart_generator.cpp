#include "chart_generator.h"

#include "chords/chart_store.h"
#include "chords/voicings.h"
#include "fretboard/model.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>

namespace fretlore::charts {

namespace {

// Chord types whose "Chords +" list is always the generated one: the store has no record of them.
constexpr std::array<std::string_view, 10> kWithoutRecord = {"Tmaj9#11", "Tmaj13#11", "T11b9",  "T13#11", "T13b9",
                                                             "T7b5b9",   "T7b5#9",    "T7#5b9", "T7#5#9", "Tsus2sus4"};

// The most voicings each section keeps, 63 in all: M and O are never crowded out by the many
// open-string variants of a chord.
constexpr std::array<std::size_t, 3> kSectionCap = {24, 24, 15};
static_assert(kSectionCap[0] + kSectionCap[1] + kSectionCap[2] == kMostChartVoicings);

// The string slots of standard tuning, lowest first: pitch class of every string and fret.
const std::array<std::array<int, kChartHighestFret + 1>, kChartStrings>& pitchClasses()
{
    static const auto table = [] {
        std::array<std::array<int, kChartHighestFret + 1>, kChartStrings> t{};
        const FretboardModel model;
        for (int string = 0; string < kChartStrings; ++string)
            for (int fret = 0; fret <= kChartHighestFret; ++fret)
                t[static_cast<std::size_t>(string)][static_cast<std::size_t>(fret)] =
                    noteIndex(model.referenceNoteAt(kChartStrings - string, fret)) - 1;
        return t;
    }();
    return table;
}

int pitchClassAt(int string, int fret)
{
    return pitchClasses()[static_cast<std::size_t>(string)][static_cast<std::size_t>(fret)];
}

bool sounds(const ChartFrets& frets, int string) { return frets[static_cast<std::size_t>(string)] != kMutedString; }

// Every string from `from` up to the highest sounds.
bool soundsFrom(const ChartFrets& frets, int from)
{
    for (int string = from; string < kChartStrings; ++string)
        if (!sounds(frets, string))
            return false;
    return true;
}

bool mutedBelow(const ChartFrets& frets, int to)
{
    for (int string = 0; string < to; ++string)
        if (sounds(frets, string))
            return false;
    return true;
}

// The shapes a player reaches for first, best first:
//  0  the forms built on the E, A, D, C and G shapes of the open chords, open or moved up the neck
//     with the index finger in place of the nut: every string from the shape's root string up
//     sounds, and the root lies on that string at the nut fret (E, A, D) or three frets above it (C, G);
//  1  compact forms on the four top or the four middle strings, without open strings;
//  2  everything else.
int shapeRank(const ChartChord& chord, const ChartFrets& frets, const ChartVoicingFacts& facts)
{
    const int nut = facts.hasOpenString ? 0 : facts.lowestFret;
    const auto rootAt = [&](int string, int fret) {
        const int actual = frets[static_cast<std::size_t>(string)];
        return actual == fret && pitchClassAt(string, actual) == chord.rootClass;
    };
    const bool eShape = soundsFrom(frets, 0) && rootAt(0, nut);
    const bool gShape = soundsFrom(frets, 0) && rootAt(0, nut + 3);
    const bool aShape = mutedBelow(frets, 1) && soundsFrom(frets, 1) && rootAt(1, nut);
    const bool cShape = mutedBelow(frets, 1) && soundsFrom(frets, 1) && rootAt(1, nut + 3);
    const bool dShape = mutedBelow(frets, 2) && soundsFrom(frets, 2) && rootAt(2, nut);
    if (eShape || gShape || aShape || cShape || dShape)
        return 0;
    const bool topFour = mutedBelow(frets, 2) && soundsFrom(frets, 2);
    const bool middleFour = mutedBelow(frets, 1) && soundsFrom(frets, 1) && sounds(frets, 4) && !sounds(frets, 5);
    if (!facts.hasOpenString && (topFour || middleFour) && facts.span <= 4)
        return 1;
    return 2;
}

// The voicings of the template generator that fit a chart: the shapes of the "Chords" page.
std::set<ChartFrets> templateShapes(const ChartChord& chord)
{
    std::set<ChartFrets> shapes;
    for (const std::string& line : generateVoicings(chord.key, chord.root))
        if (const auto frets = readChartVoicingLine(line))
            shapes.insert(*frets);
    return shapes;
}

// Every voicing that sounds chord tones only and keeps the rules: a walk over the strings that
// tries, on each, muting it and every fret of a chord tone, and gives up on a branch as soon as its
// fretted notes span too far.
std::vector<ChartFrets> allVoicings(const ChartChord& chord)
{
    std::array<std::vector<int>, kChartStrings> choices;
    for (int string = 0; string < kChartStrings; ++string) {
        auto& list = choices[static_cast<std::size_t>(string)];
        list.push_back(kMutedString);
        for (int fret = 0; fret <= kChartHighestFret; ++fret)
            if ((chord.chordTones >> pitchClassAt(string, fret)) & 1u)
                list.push_back(fret);
    }

    std::vector<ChartFrets> found;
    ChartFrets frets{};
    const auto walk = [&](auto&& self, int string, int lowest, int highest, PitchClassSet sounded,
                          int strings) -> void {
        if (string == kChartStrings) {
            if (strings >= chord.fewestStrings && (chord.requiredTones & ~sounded) == 0 &&
                brokenChartRule(chord, frets).empty())
                found.push_back(frets);
            return;
        }
        for (const int fret : choices[static_cast<std::size_t>(string)]) {
            int low = lowest;
            int high = highest;
            if (fret > 0) {
                low = std::min(low, fret);
                high = std::max(high, fret);
                if (high - low + 1 > kChartLongestSpan)
                    continue;
            }
            frets[static_cast<std::size_t>(string)] = fret;
            const bool sounding = fret != kMutedString;
            self(self, string + 1, low, high,
                 sounding ? static_cast<PitchClassSet>(sounded | (1u << pitchClassAt(string, fret))) : sounded,
                 strings + (sounding ? 1 : 0));
        }
    };
    walk(walk, 0, kChartHighestFret + 1, 0, 0, 0);
    return found;
}

} // namespace

const std::vector<std::string_view>& recordKeys()
{
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> list;
        for (const ChordType& type : chordTypes())
            if (std::find(kWithoutRecord.begin(), kWithoutRecord.end(), type.key) == kWithoutRecord.end())
                list.push_back(type.key);
        return list;
    }();
    return keys;
}

bool hasRecord(std::string_view key)
{
    return std::find(recordKeys().begin(), recordKeys().end(), key) != recordKeys().end();
}

bool isEmptyField(std::string_view key, std::string_view sharpRoot) { return key == "Tsus4" && sharpRoot == "G"; }

std::vector<ChartFrets> rankedVoicings(const ChartChord& chord)
{
    const std::set<ChartFrets> templates = templateShapes(chord);
    // Template shapes first, then root before fifth in the bass, then the familiar shapes, fewer
    // fingers, a smaller stretch, fewer muted inner strings, more strings and a lower position; the
    // frets themselves settle the rest, so that the order never depends on the walk.
    using Rank = std::tuple<bool, bool, int, int, int, int, int, int, ChartFrets>;
    std::vector<std::pair<Rank, ChartFrets>> ranked;
    for (const ChartFrets& frets : allVoicings(chord)) {
        const ChartVoicingFacts facts = chartVoicingFacts(chord, frets);
        ranked.emplace_back(Rank{!templates.contains(frets), facts.bass != ChartBass::Root,
                                 shapeRank(chord, frets, facts), facts.fingers, facts.span, facts.mutedInner,
                                 -facts.strings, facts.lowestFret, frets},
                            frets);
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<ChartFrets> voicings;
    voicings.reserve(ranked.size());
    for (const auto& entry : ranked)
        voicings.push_back(entry.second);
    return voicings;
}

ChartSections chartSections(const ChartChord& chord)
{
    ChartSections all;
    for (const ChartFrets& frets : rankedVoicings(chord))
        all[static_cast<std::size_t>(chartVoicingFacts(chord, frets).section)].push_back(frets);

    for (std::size_t s = 0; s < all.size(); ++s)
        all[s].resize(std::min(all[s].size(), kSectionCap[s]));
    return all;
}

std::string chartTitle(std::string_view key, std::string_view sharpRoot)
{
    // The charts put the accidental after the letter and call a major triad by its root alone and an
    // added sixth "6".
    std::string name = sharpRoot.size() == 2 ? std::string{sharpRoot[1], sharpRoot[0]} : std::string(sharpRoot);
    const std::string_view suffix = chordSuffix(key);
    if (suffix == "add6")
        name += "6";
    else if (suffix != "maj")
        name += suffix;
    return " " + name;
}

std::string chartText(std::string_view key, std::string_view sharpRoot)
{
    if (isEmptyField(key, sharpRoot))
        return {};
    const ChartChord chord = chartChord(key, sharpRoot);
    const ChartSections sections = chartSections(chord);

    std::string text;
    const auto line = [&text](std::string_view content) {
        text += content;
        text += "\r\n";
    };
    const std::string title = chartTitle(key, sharpRoot);
    line(title);
    line(" " + std::string(title.size(), '='));
    line(" Spelling: " + chartSpelling(chord));
    std::size_t count = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        if (sections[s].empty())
            continue;
        line(std::string(" ") + chartSectionLetter(kChartSections[s]));
        line(chartSectionRule(kChartSections[s]));
        for (const ChartFrets& frets : sections[s])
            line(writeChartVoicingLine(frets));
        count += sections[s].size();
    }
    line("shapes:  " + std::to_string(count));
    line(" ");
    return text;
}

std::string chartFile(std::string_view key)
{
    std::string file;
    for (const std::string_view root : pitch::kSharpNames) {
        file += chartMarker(key, root);
        file += "\r\n";
        file += chartText(key, root);
    }
    return file;
}

std::string chartFileName(std::string_view key)
{
    std::string name;
    for (const char c : key) {
        if (c == '#')
            name += "sharp";
        else if (c == '/')
            name += '-';
        else
            name += c;
    }
    return name + ".chart";
}

} // namespace fretlore::charts
