#include "chords/chart_voicing.h"

#include "chords/voicings.h"
#include "fretboard/model.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace fretlore {

namespace {

// Pitch class and pitch (semitones above the lowest C the program counts) of every string and fret
// of standard tuning, read once from the fretboard model's reference tables.
struct StandardPitches {
    std::array<std::array<int, kChartHighestFret + 1>, kChartStrings> pitchClass{};
    std::array<std::array<int, kChartHighestFret + 1>, kChartStrings> pitch{};
};

const StandardPitches& standardPitches()
{
    static const StandardPitches table = [] {
        StandardPitches t;
        const FretboardModel model;
        for (int string = 0; string < kChartStrings; ++string) {
            const int slot = kChartStrings - string; // the lowest string is slot 6
            for (int fret = 0; fret <= kChartHighestFret; ++fret) {
                const int index = noteIndex(model.referenceNoteAt(slot, fret));
                const auto s = static_cast<std::size_t>(string);
                const auto f = static_cast<std::size_t>(fret);
                t.pitchClass[s][f] = index - 1;
                t.pitch[s][f] = model.referenceOctaveAt(slot, fret) * 12 + index - 1;
            }
        }
        return t;
    }();
    return table;
}

PitchClassSet bit(int pitchClass) { return static_cast<PitchClassSet>(1u << pitchClass); }

void checkFret(int fret)
{
    if (fret < kMutedString || fret > kChartHighestFret)
        throw std::out_of_range("chart fret " + std::to_string(fret) + " outside 0.." +
                                std::to_string(kChartHighestFret));
}

} // namespace

ChartChord chartChord(std::string_view key, std::string_view sharpRoot)
{
    if (!isChordKey(key))
        throw std::out_of_range("unknown chord type \"" + std::string(key) + "\"");
    if (!isSharpRoot(sharpRoot))
        throw std::out_of_range("root \"" + std::string(sharpRoot) + "\" is not one of the twelve sharp-spelled roots");

    ChartChord chord;
    chord.key = key;
    chord.root = sharpRoot;
    for (std::string token : splitAt(chordFormula(key), ",")) {
        ChartTone tone;
        tone.optional = token.front() == '(';
        token.erase(std::remove_if(token.begin(), token.end(), [](char c) { return c == '(' || c == ')'; }),
                    token.end());
        tone.degree = token;
        tone.pitchClass = noteIndex(spellDegree(token, sharpRoot)) - 1;
        chord.tones.push_back(std::move(tone));
    }

    const auto has = [&chord](std::string_view degree) {
        return std::any_of(chord.tones.begin(), chord.tones.end(),
                           [degree](const ChartTone& t) { return t.degree == degree; });
    };
    const bool thirteenth = has("13");
    const bool eleventh = !thirteenth && has("11");
    for (ChartTone& tone : chord.tones) {
        if ((tone.degree == "5" && chord.tones.size() >= 4) || (tone.degree == "9" && (eleventh || thirteenth)) ||
            (tone.degree == "11" && thirteenth))
            tone.optional = true;
    }

    for (const ChartTone& tone : chord.tones) {
        chord.chordTones |= bit(tone.pitchClass);
        if (!tone.optional)
            chord.requiredTones |= bit(tone.pitchClass);
    }
    chord.rootClass = chord.tones.front().pitchClass;
    chord.fewestStrings = chord.tones.size() <= 2 ? 2 : 3;
    if (chord.tones.size() >= 3 && has("5"))
        chord.bassFifthClass = (chord.rootClass + 7) % 12;
    return chord;
}

std::string chartSpelling(const ChartChord& chord)
{
    std::string text;
    for (const ChartTone& tone : chord.tones) {
        if (!text.empty())
            text += ", ";
        text += tone.optional ? "(" + tone.degree + ")" : tone.degree;
    }
    return text;
}

char chartSectionLetter(ChartSection section)
{
    switch (section) {
    case ChartSection::FullFretted:
        return 'M';
    case ChartSection::OtherFretted:
        return 'O';
    case ChartSection::WithOpen:
        return 'E';
    }
    throw std::out_of_range("unknown chart section");
}

std::string chartSectionRule(ChartSection section)
{
    switch (section) {
    case ChartSection::FullFretted:
        return " " + std::string(27, '-');
    case ChartSection::OtherFretted:
        return " " + std::string(23, '-');
    case ChartSection::WithOpen:
        return " " + std::string(33, '-');
    }
    throw std::out_of_range("unknown chart section");
}

int chartFingers(const ChartFrets& frets)
{
    int fretted = 0;
    for (int fret : frets)
        fretted += fret > 0 ? 1 : 0;
    int fewest = fretted;
    for (int low = 0; low < kChartStrings; ++low) {
        const int fret = frets[static_cast<std::size_t>(low)];
        if (fret <= 0)
            continue;
        int held = 1;
        for (int high = low + 1; high < kChartStrings; ++high) {
            const int other = frets[static_cast<std::size_t>(high)];
            if (other < fret) // an open, muted or lower string would sound the barre's fret instead
                break;
            if (other == fret) {
                ++held;
                fewest = std::min(fewest, fretted - held + 1);
            }
        }
    }
    return fewest;
}

ChartVoicingFacts chartVoicingFacts(const ChartChord& chord, const ChartFrets& frets)
{
    const StandardPitches& pitches = standardPitches();
    ChartVoicingFacts facts;
    int lowestString = -1;
    int highestString = -1;
    int bassPitch = 0;
    for (int string = 0; string < kChartStrings; ++string) {
        const int fret = frets[static_cast<std::size_t>(string)];
        checkFret(fret);
        if (fret == kMutedString)
            continue;
        if (lowestString < 0)
            lowestString = string;
        highestString = string;
        ++facts.strings;
        const auto s = static_cast<std::size_t>(string);
        const auto f = static_cast<std::size_t>(fret);
        facts.sounded |= bit(pitches.pitchClass[s][f]);
        if (facts.bassClass < 0 || pitches.pitch[s][f] < bassPitch) {
            bassPitch = pitches.pitch[s][f];
            facts.bassClass = pitches.pitchClass[s][f];
        }
        if (fret == 0) {
            facts.hasOpenString = true;
            continue;
        }
        facts.lowestFret = facts.lowestFret == 0 ? fret : std::min(facts.lowestFret, fret);
        facts.highestFret = std::max(facts.highestFret, fret);
    }
    for (int string = lowestString + 1; string < highestString; ++string)
        facts.mutedInner += frets[static_cast<std::size_t>(string)] == kMutedString ? 1 : 0;
    facts.span = facts.highestFret == 0 ? 0 : facts.highestFret - facts.lowestFret + 1;
    facts.fingers = chartFingers(frets);
    if (facts.bassClass >= 0 && facts.bassClass == chord.rootClass)
        facts.bass = ChartBass::Root;
    else if (facts.bassClass >= 0 && facts.bassClass == chord.bassFifthClass)
        facts.bass = ChartBass::Fifth;
    facts.section = facts.hasOpenString  ? ChartSection::WithOpen
                    : facts.strings >= 5 ? ChartSection::FullFretted
                                         : ChartSection::OtherFretted;
    return facts;
}

std::string brokenChartRule(const ChartChord& chord, const ChartFrets& frets)
{
    for (int fret : frets)
        if (fret < kMutedString || fret > kChartHighestFret)
            return "fret " + std::to_string(fret) + " outside 0.." + std::to_string(kChartHighestFret);
    const ChartVoicingFacts facts = chartVoicingFacts(chord, frets);
    if (facts.strings < chord.fewestStrings)
        return std::to_string(facts.strings) + " strings sound, fewer than " + std::to_string(chord.fewestStrings);
    if (const PitchClassSet foreign = facts.sounded & ~chord.chordTones; foreign != 0)
        return "sounds " + std::string(pitch::sharpName(std::countr_zero(foreign) + 1)) + ", not a chord tone";
    if (const PitchClassSet missing = chord.requiredTones & ~facts.sounded; missing != 0) {
        const int pitchClass = std::countr_zero(missing);
        const auto tone = std::find_if(chord.tones.begin(), chord.tones.end(),
                                       [pitchClass](const ChartTone& t) { return t.pitchClass == pitchClass; });
        return "leaves out the required " + tone->degree;
    }
    if (facts.bass == ChartBass::Other)
        return "lowest note " + std::string(pitch::sharpName(facts.bassClass + 1)) + " is neither root nor fifth";
    if (facts.mutedInner > 1)
        return std::to_string(facts.mutedInner) + " muted strings between sounding strings";
    if (facts.span > kChartLongestSpan)
        return "spans " + std::to_string(facts.span) + " frets";
    if (facts.fingers > kChartMostFingers)
        return "takes " + std::to_string(facts.fingers) + " fingers";
    return {};
}

std::string writeChartVoicingLine(const ChartFrets& frets)
{
    const bool columns = std::any_of(frets.begin(), frets.end(), [](int fret) { return fret >= 10; });
    std::string line;
    for (std::size_t i = 0; i < frets.size(); ++i) {
        std::string token = frets[i] == kMutedString ? "x" : std::to_string(frets[i]);
        if (columns && i + 1 < frets.size())
            token.resize(2, ' ');
        line += ' ';
        line += token;
    }
    return line;
}

std::optional<ChartFrets> readChartVoicingLine(std::string_view line)
{
    const TextList tokens = voicingTokens(line);
    if (tokens.size() != kChartStrings)
        return std::nullopt;
    ChartFrets frets{};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (token == "x") {
            frets[i] = kMutedString;
            continue;
        }
        if (token.size() > 2 || !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        frets[i] = std::stoi(token);
        if (frets[i] > kChartHighestFret)
            return std::nullopt;
    }
    return frets;
}

} // namespace fretlore
