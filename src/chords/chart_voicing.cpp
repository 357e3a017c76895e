/*
 * Builds the rule-facing view of a chord type on a root and reads and writes the six-fret chart
 * lines. chartChord turns the catalogue formula into tones with pitch classes and optional flags.
 * It then folds them into the chordTones and requiredTones bit sets that the voicing checks
 * compare against. The fact and rule checks widen the six chart frets onto a standard guitar neck
 * and hand them to the neck-level functions, while the line writer and reader convert frets to and
 * from text.
 */
#include "chords/chart_voicing.h"

#include "chords/chart_maker.h"
#include "chords/voicings.h"
#include "music/chords.h"
#include "music/pitch.h"
#include "music/text.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace fretlore {

namespace {

// Bit 0 stands for C, so pitch classes 0..11 fit the 16-bit set; pitch class 4 gives 0x10.
PitchClassSet bit(int pitchClass) { return static_cast<PitchClassSet>(1u << pitchClass); }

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
    // A leading "(" marks an item optional before the parentheses are stripped, so "(5)" becomes
    // degree "5" with optional set.
    for (std::string token : splitAt(chordFormula(key), ",")) {
        ChartTone tone;
        tone.optional = token.front() == '(';
        token.erase(std::remove_if(token.begin(), token.end(), [](char c) { return c == '(' || c == ')'; }),
                    token.end());
        tone.degree = token;
        // The -1 moves noteIndex's result onto the 0..11 range that pitchClass keeps.
        tone.pitchClass = noteIndex(spellDegree(token, sharpRoot)) - 1;
        chord.tones.push_back(std::move(tone));
    }

    const auto has = [&chord](std::string_view degree) {
        return std::any_of(chord.tones.begin(), chord.tones.end(),
                           [degree](const ChartTone& t) { return t.degree == degree; });
    };
    const bool thirteenth = has("13");
    // A thirteenth chord takes precedence, so eleventh is set only without a "13"; for
    // 1,3,5,b7,9,11 the loop below marks 5 (six tones) and 9 optional, while 11 stays required.
    const bool eleventh = !thirteenth && has("11");
    for (ChartTone& tone : chord.tones) {
        if ((tone.degree == "5" && chord.tones.size() >= 4) || (tone.degree == "9" && (eleventh || thirteenth)) ||
            (tone.degree == "11" && thirteenth))
            tone.optional = true;
    }

    // Tones sharing a pitch class share one bit, and that class is required when any non-optional
    // tone has it.
    for (const ChartTone& tone : chord.tones) {
        chord.chordTones |= bit(tone.pitchClass);
        if (!tone.optional)
            chord.requiredTones |= bit(tone.pitchClass);
    }
    // The formula's first tone is taken as the root.
    chord.rootClass = chord.tones.front().pitchClass;
    chord.fewestStrings = chord.tones.size() <= 2 ? 2 : 3;
    // A fifth exists only for formulas of three or more tones holding "5": root A (9) gives (9 +
    // 7) % 12 = 4, E.
    if (chord.tones.size() >= 3 && has("5"))
        chord.bassFifthClass = (chord.rootClass + 7) % 12;
    // Only these two keys mark every inversion as the same chord.
    chord.everyInversion = key == "Tdim7" || key == "Taug";
    return chord;
}

// Spelled from the widened optional flags, so a fifth the formula writes plainly still shows as
// "(5)" in a four-tone chord.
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
    // Reached only for a value outside the three enumerators.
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

namespace {

// The six strings of a chart are the standard guitar neck's.
NeckFrets onStandardNeck(const ChartFrets& frets)
{
    NeckFrets neck;
    // Strings of the neck beyond the chart's six stay muted; the chart's lowest string lands in
    // the neck's first slot.
    neck.fill(kMutedString);
    std::copy(frets.begin(), frets.end(), neck.begin());
    return neck;
}

} // namespace

ChartVoicingFacts chartVoicingFacts(const ChartChord& chord, const ChartFrets& frets)
{
    return neckVoicingFacts(chord, ChartNeck::standardGuitar(), onStandardNeck(frets));
}

std::string brokenChartRule(const ChartChord& chord, const ChartFrets& frets)
{
    return brokenNeckRule(chord, ChartNeck::standardGuitar(), onStandardNeck(frets));
}

std::string writeChartVoicingLine(const ChartFrets& frets)
{
    // One two-digit fret switches every token but the last to two-character columns, so
    // {x,12,11,9,10,9} gives " x  12 11 9  10 9" with no trailing blank.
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
    const TextList tokens = splitAt(line, " ");
    if (tokens.size() != kChartStrings)
        return std::nullopt;
    ChartFrets frets{};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (token == "x") {
            frets[i] = kMutedString;
            continue;
        }
        // Tokens of at most two digits keep std::stoi in range, and the digits-only test rules out
        // a negative fret.
        if (token.size() > 2 || !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        frets[i] = std::stoi(token);
        // Frets 15..99 pass the digit test but are refused here.
        if (frets[i] > kChartHighestFret)
            return std::nullopt;
    }
    return frets;
}

Voicing chartVoicing(const ChartFrets& frets) { return Voicing::fromLowest(frets); }

} // namespace fretlore
