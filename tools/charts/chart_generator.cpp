/*
 * Builds the chord chart text of the store for each chord type key and each of the twelve
 * sharp-spelled roots. Voicings are asked of the chord library for the standard six-string neck,
 * ranked by the stored ranking, and cut to six strings. The text is written as a titled chart with
 * spelling, lettered sections and a shape count. recordKeys filters the catalogue through
 * kWithoutRecord, chartFile joins the twelve charts under marker lines, and chartFileName turns a
 * key into a file name.
 */
#include "chart_generator.h"

#include "chords/chart_maker.h"
#include "chords/chart_store.h"
#include "chords/voicings.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <algorithm>

namespace fretlore::charts {

namespace {

// Chord types whose "Chords +" list is always the generated one: the store has no record of them.
constexpr std::array<std::string_view, 10> kWithoutRecord = {"Tmaj9#11", "Tmaj13#11", "T11b9",  "T13#11", "T13b9",
                                                             "T7b5b9",   "T7b5#9",    "T7#5b9", "T7#5#9", "Tsus2sus4"};

// Takes the first six.size() frets, so the neck frets must hold at least that many.
ChartFrets onSixStrings(const NeckFrets& frets)
{
    ChartFrets six{};
    std::copy_n(frets.begin(), six.size(), six.begin());
    return six;
}

} // namespace

const std::vector<std::string_view>& recordKeys()
{
    // Built once on the first call, keeping the order of chordTypes().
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

// Only Tsus4 on G is an empty field; chartText gives an empty string for it.
bool isEmptyField(std::string_view key, std::string_view sharpRoot) { return key == "Tsus4" && sharpRoot == "G"; }

std::vector<ChartFrets> rankedVoicings(const ChartChord& chord)
{
    std::vector<ChartFrets> voicings;
    for (const NeckFrets& frets : rankedNeckVoicings(chord, ChartNeck::standardGuitar(), storedChartRanking(chord)))
        voicings.push_back(onSixStrings(frets));
    return voicings;
}

ChartSections chartSections(const ChartChord& chord)
{
    ChartSections sections;
    const NeckSections found = neckChartSections(chord, ChartNeck::standardGuitar(), storedChartRanking(chord));
    // Each section's neck voicings are cut to six strings in the order found, keeping best first.
    for (std::size_t s = 0; s < sections.size(); ++s)
        for (const NeckFrets& frets : found[s])
            sections[s].push_back(onSixStrings(frets));
    return sections;
}

// The sharp is moved after the letter, so "#D" becomes "D#". A "maj" suffix is dropped, giving "
// A", and "add6" becomes "6", giving " C6".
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
    // The underline matches the title's length including its leading space, so " C6" gets " ===".
    line(" " + std::string(title.size(), '='));
    line(" Spelling: " + chartSpelling(chord));
    std::size_t count = 0;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        // An empty section writes neither its letter nor its rule line.
        if (sections[s].empty())
            continue;
        line(std::string(" ") + chartSectionLetter(kChartSections[s]));
        line(chartSectionRule(kChartSections[s]));
        for (const ChartFrets& frets : sections[s])
            line(writeChartVoicingLine(frets));
        count += sections[s].size();
    }
    // The count totals the voicings of every non-empty section.
    line("shapes:  " + std::to_string(count));
    line(" ");
    return text;
}

std::string chartFile(std::string_view key)
{
    std::string file;
    for (const std::string_view root : pitch::kSharpNames) {
        // The marker line and its CR LF are written even when chartText is empty, so every file
        // keeps twelve markers.
        file += chartMarker(key, root);
        file += "\r\n";
        file += chartText(key, root);
    }
    return file;
}

std::string chartFileName(std::string_view key)
{
    std::string name;
    // "#" becomes "sharp" and "/" becomes "-", so "T6/9" gives "T6-9.chart".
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
