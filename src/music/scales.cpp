/*
 * Holds a fixed catalogue of 83 scales as name and formula pairs, plus eight named families that
 * list scale names from it; a name can sit in more than one family. Scale finding goes through a
 * second table built once on first use. Each formula is spelled on C and turned into its chromatic
 * positions by intervalKey. scalesWithKey computes the same string for a given note list and root
 * and keeps every scale whose string equals it.
 */
#include "music/scales.h"

#include "music/pitch.h"

namespace fretlore {

namespace {

// Formulas are comma-separated degree tokens as spellFormula reads them. Names are matched exactly
// by scaleFormula and scaleIntervalKey. Some rows share a formula (Byzantine and Double Harmonic,
// Kumoi and Japanese2), and a finder search lists each of them.
constexpr std::array<ScaleEntry, 83> kScaleFormulaTable = {{
    {"Bebop Dominant", "1,2,3,4,5,6,b7,7"},
    {"Bebop half-diminished", "1,b2,b3,4,b5,5,b6,7"},
    {"Bebop Major", "1,2,3,4,5,#5,6,7"},
    {"Bebop minor", "1,2,b3,3,4,5,6,b7"},
    {"Blues Scale", "1,b3,4,b5,5,b7"},
    {"Blues variation 1", "1,b3,4,b5,5,b7,7"},
    {"Blues variation 2", "1,b3,3,4,b5,5,b7,7"},
    {"Blues variation 3", "1,b3,3,4,b5,5,6,b7,7"},
    {"Major Blues Scale", "1,2,b3,3,5,6"},
    {"Dorian #4", "1,2,b3,#4,5,6,b7"},
    {"Harmonic minor", "1,2,b3,4,5,b6,7"},
    {"Ionian #5", "1,2,3,4,#5,6,7"},
    {"Locrian 6", "1,b2,b3,4,b5,6,b7"},
    {"Lydian #2", "1,#2,3,#4,5,6,7"},
    {"Phrygian Major", "1,b2,3,4,5,b6,b7"},
    {"Ultralocrian", "1,b2,b3,3,b5,b6,6"},
    {"Aeolian (Natural minor)", "1,2,b3,4,5,b6,b7"},
    {"Dorian", "1,2,b3,4,5,6,b7"},
    {"Locrian", "1,b2,b3,4,b5,b6,b7"},
    {"Lydian", "1,2,3,#4,5,6,7"},
    {"Major (Ionian)", "1,2,3,4,5,6,7"},
    {"Mixolydian", "1,2,3,4,5,6,b7"},
    {"Phrygian", "1,b2,b3,4,5,b6,b7"},
    {"Altered", "1,b2,b3,3,b5,b6,b7"},
    {"Dorian b2", "1,b2,b3,4,5,6,b7"},
    {"Locrian #2", "1,2,b3,4,b5,b6,b7"},
    {"Lydian Augmented", "1,2,3,#4,#5,6,7"},
    {"Lydian Dominant", "1,2,3,#4,5,6,b7"},
    {"Melodic minor", "1,2,b3,4,5,6,7"},
    {"Mixolydian b6", "1,2,3,4,5,b6,b7"},
    {"Algerian", "1,2,b3,#4,5,b6,7"},
    {"Arabian", "1,2,3,4,b5,b6,b7"},
    {"Byzantine", "1,b2,3,4,5,b6,7"},
    {"Double Harmonic", "1,b2,3,4,5,b6,7"},
    {"8 tone Spanish", "1,b2,#2,3,4,b5,b6,b7"},
    {"Enigmatic", "1,b2,3,#4,#5,#6,7"},
    {"Ethiopian", "1,2,b3,4,5,b6,b7"},
    {"Flamenco", "1,b2,b3,3,4,5,b6,b7"},
    {"Gypsy", "1,b2,3,4,5,b6,7"},
    {"Harmonic Major", "1,2,3,4,5,b6,7"},
    {"Hawaiian", "1,2,b3,4,5,6,7"},
    {"Hindu", "1,2,3,4,5,b6,b7"},
    {"Hungarian Gypsy", "1,2,b3,#4,5,b6,b7"},
    {"Hungarian Major", "1,#2,3,#4,5,6,b7"},
    {"Hungarian minor", "1,2,b3,#4,5,b6,7"},
    {"Javanese", "1,b2,b3,4,5,6,b7"},
    {"Jazz minor", "1,2,b3,4,5,6,7"},
    {"Jewish", "1,2,3,4,#5,6,7"},
    {"Jewish2", "1,b2,3,4,5,b6,b7"},
    {"Leading Whole Tone", "1,2,3,#4,#5,#6,7"},
    {"Lydian minor", "1,2,3,#4,5,b6,b7"},
    {"Major Locrian", "1,2,3,4,b5,b6,b7"},
    {"Major Phrygian", "1,b2,3,4,5,b6,b7"},
    {"Mohammedan", "1,2,b3,4,5,b6,7"},
    {"Neopolitan Major", "1,b2,b3,4,5,6,7"},
    {"Neopolitan minor", "1,b2,b3,4,5,b6,7"},
    {"Oriental", "1,b2,3,4,b5,6,b7"},
    {"Overtone", "1,2,3,#4,5,6,b7"},
    {"Persian", "1,b2,3,4,b5,b6,7"},
    {"Spanish", "1,b2,3,4,5,b6,b7"},
    {"Balinese", "1,b2,b3,5,b6"},
    {"Chinese", "1,2,4,5,6"},
    {"Chinese 2", "1,3,#4,5,7"},
    {"Dominant pentatonic", "1,2,3,5,b7"},
    {"Egyptian", "1,2,4,5,b7"},
    {"Hirajoshi", "1,3,4,6,7"},
    {"Hirajoshi2", "1,2,b3,5,b6"},
    {"Iwato", "1,b2,4,b5,b7"},
    {"Japanese (in sen)", "1,b2,4,5,b7"},
    {"Japanese2", "1,b2,4,5,b6"},
    {"Kumoi", "1,b2,4,5,b6"},
    {"Major Pentatonic", "1,2,3,5,6"},
    {"minor Pentatonic", "1,b3,4,5,b7"},
    {"Mongolian", "1,2,3,5,6"},
    {"Pelog", "1,b2,b3,5,b6"},
    {"Pelog2", "1,b2,b3,5,b7"},
    {"Augmented", "1,#2,3,5,b6,7"},
    {"Chromatic", "1,b2,2,b3,3,4,b5,5,b6,6,b7,7"},
    {"Diminished Dominant", "1,b2,#2,3,#4,5,6,b7"},
    {"Diminished minor", "1,2,b3,4,b5,b6,6,7"},
    {"Half / Whole Diminished", "1,b2,b3,3,#4,5,6,b7"},
    {"Whole / Half Diminished", "1,2,b3,4,b5,b6,6,7"},
    {"Whole Tone", "1,2,3,#4,#5,b7"},
}};

// Families refer to catalogue rows by exact name; a name that matches no row gets an empty formula
// from scaleFormula.
constexpr std::array<std::string_view, 7> kFamily1 = {
    "Major (Ionian)", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Aeolian (Natural minor)", "Locrian",
};
constexpr std::array<std::string_view, 7> kFamily2 = {
    "Melodic minor", "Dorian b2", "Lydian Augmented", "Lydian Dominant", "Mixolydian b6", "Locrian #2", "Altered",
};
constexpr std::array<std::string_view, 7> kFamily3 = {
    "Harmonic minor", "Locrian 6", "Ionian #5", "Dorian #4", "Phrygian Major", "Lydian #2", "Ultralocrian",
};
constexpr std::array<std::string_view, 16> kFamily4 = {
    "Major Pentatonic",
    "minor Pentatonic",
    "Dominant pentatonic",
    "Balinese",
    "Chinese",
    "Chinese 2",
    "Egyptian",
    "Hirajoshi",
    "Hirajoshi2",
    "Iwato",
    "Japanese (in sen)",
    "Japanese2",
    "Kumoi",
    "Mongolian",
    "Pelog",
    "Pelog2",
};
constexpr std::array<std::string_view, 5> kFamily5 = {
    "Blues Scale", "Blues variation 1", "Blues variation 2", "Blues variation 3", "Major Blues Scale",
};
constexpr std::array<std::string_view, 4> kFamily6 = {
    "Bebop Major",
    "Bebop minor",
    "Bebop Dominant",
    "Bebop half-diminished",
};
constexpr std::array<std::string_view, 7> kFamily7 = {
    "Augmented",
    "Chromatic",
    "Diminished Dominant",
    "Diminished minor",
    "Half / Whole Diminished",
    "Whole / Half Diminished",
    "Whole Tone",
};
// Shares many entries with the pentatonic family (Balinese, Kumoi, Pelog and others), so a scale
// can appear under two headings.
constexpr std::array<std::string_view, 43> kFamily8 = {
    "8 tone Spanish",
    "Algerian",
    "Arabian",
    "Balinese",
    "Byzantine",
    "Chinese",
    "Chinese 2",
    "Double Harmonic",
    "Egyptian",
    "Enigmatic",
    "Ethiopian",
    "Flamenco",
    "Gypsy",
    "Harmonic Major",
    "Hawaiian",
    "Hindu",
    "Hirajoshi",
    "Hirajoshi2",
    "Hungarian Gypsy",
    "Hungarian Major",
    "Hungarian minor",
    "Iwato",
    "Japanese (in sen)",
    "Japanese2",
    "Javanese",
    "Jazz minor",
    "Jewish",
    "Jewish2",
    "Kumoi",
    "Leading Whole Tone",
    "Lydian minor",
    "Major Locrian",
    "Major Phrygian",
    "Mohammedan",
    "Mongolian",
    "Neopolitan Major",
    "Neopolitan minor",
    "Oriental",
    "Overtone",
    "Pelog",
    "Pelog2",
    "Persian",
    "Spanish",
};

// Eight headings, each paired with one list above, in the order scaleFamilies returns them.
constexpr std::array<ScaleFamily, 8> kScaleFamilies = {{
    {"Major scale modes", kFamily1},
    {"Melodic minor modes", kFamily2},
    {"Harmonic minor modes", kFamily3},
    {"Pentatonic scales", kFamily4},
    {"Blues scales", kFamily5},
    {"Bebop", kFamily6},
    {"Symmetrical", kFamily7},
    {"Exotic,ethnic,others", kFamily8},
}};

// Keys follow the catalogue's order, so finder results do too. Example: "Major Pentatonic" spells
// on C as C, D, E, G, A, whose positions above C give the key "1,3,5,8,10,".
std::vector<ScaleKeyEntry> buildScaleKeyTable()
{
    std::vector<ScaleKeyEntry> table;
    table.reserve(kScaleFormulaTable.size());
    for (const auto& entry : kScaleFormulaTable)
        table.push_back({std::string(entry.name), intervalKey(join(spellFormula(entry.formula, "C")), "C")});
    return table;
}

} // namespace

const std::array<ScaleEntry, 83>& scaleFormulaTable() { return kScaleFormulaTable; }

const std::array<ScaleFamily, 8>& scaleFamilies() { return kScaleFamilies; }

const std::vector<ScaleKeyEntry>& scaleKeyTable()
{
    // Built on the first call and never changed, so the views scaleIntervalKey returns point into
    // strings that last for the rest of the run.
    static const std::vector<ScaleKeyEntry> table = buildScaleKeyTable();
    return table;
}

// Linear search by exact name. An unknown name gives an empty view, which spellScale turns into an
// empty list.
std::string_view scaleFormula(std::string_view name)
{
    for (const auto& entry : kScaleFormulaTable)
        if (entry.name == name)
            return entry.formula;
    return {};
}

std::string_view scaleIntervalKey(std::string_view name)
{
    for (const auto& entry : scaleKeyTable())
        if (entry.name == name)
            return entry.key;
    return {};
}

TextList spellScale(std::string_view name, std::string_view sharpRoot)
{
    return spellFormula(scaleFormula(name), sharpRoot);
}

// Root "x" returns no names before reaching intervalKey, which would throw for it. The whole
// position string must match, so an extra note or a missing degree rules a scale out, and every
// scale with that pitch set is listed.
TextList scalesWithKey(std::string_view noteList, std::string_view root)
{
    TextList names;
    if (root == "x")
        return names;
    const std::string key = intervalKey(noteList, root);
    for (const auto& entry : scaleKeyTable())
        if (entry.key == key)
            names.push_back(entry.name);
    return names;
}

} // namespace fretlore
