/*
 * Holds the chord catalogue as constant tables and answers every lookup by a linear scan in stored
 * order. kChordTypes pairs each key with its formula. The family arrays hold bare suffixes, which
 * meet the type table only through the "T" + suffix convention. kBasicChords repeats twelve types
 * with their formulas. The naming functions build text from a key and a root without checking the
 * key against any table. chordIntervalKey chains chordFormula, spellFormula on C and intervalKey,
 * so an unknown key starts that chain with an empty formula.
 */
#include "music/chords.h"

#include "music/pitch.h"

namespace fretlore {

namespace {

// Order here is significant, because chordFormula and isChordKey stop at the first equal key. The
// groups run Major 16, Minor 17, Dominant 13, then the 7 Other types, then the 10 Altered ones. A
// "(5)"-style token marks a tone a voicing may leave out.
constexpr std::array<ChordType, kChordTypeCount> kChordTypes{{
    {"Tmaj", "1,3,5"},
    {"Tadd2", "1,2,3,5"},
    {"Tadd4", "1,3,4,5"},
    {"Tadd2add4", "1,2,3,4,5"},
    {"Tadd6", "1,3,5,6"},
    {"Tadd9", "1,3,5,9"},
    {"T6/9", "1,3,5,6,9"},
    {"Tmaj7", "1,3,5,7"},
    {"Tmaj6/7", "1,3,(5),6,7"},
    {"Tmaj7b5", "1,3,b5,7"},
    {"Tmaj7#5", "1,3,#5,7"},
    {"Tmaj9", "1,3,5,7,9"},
    {"Tmaj9#11", "1,3,5,7,9,#11"},
    {"Tmaj11", "1,3,(5),7,(9),11"},
    {"Tmaj13", "1,3,5,7,9,13"},
    {"Tmaj13#11", "1,3,5,7,9,#11,13"},
    {"Tm", "1,b3,5"},
    {"Tmadd2", "1,2,b3,5"},
    {"Tmadd4", "1,b3,4,5"},
    {"Tmadd2add4", "1,2,b3,4,5"},
    {"Tm6", "1,b3,5,6"},
    {"Tm6/9", "1,b3,5,6,9"},
    {"Tm7", "1,b3,5,b7"},
    {"Tmmaj7", "1,b3,5,7"},
    {"Tm7add4", "1,b3,4,(5),b7"},
    {"Tm7b5", "1,b3,b5,b7"},
    {"Tm7#5", "1,b3,#5,b7"},
    {"Tm7/6", "1,b3,(5),6,b7"},
    {"Tmadd9", "1,b3,5,9"},
    {"Tmmaj9", "1,b3,5,7,9"},
    {"Tm9", "1,b3,5,b7,9"},
    {"Tm11", "1,b3,5,b7,9,11"},
    {"Tm13", "1,b3,5,b7,9,11,13"},
    {"T7", "1,3,5,b7"},
    {"T7add4", "1,3,4,(5),b7"},
    {"T7/6", "1,3,(5),6,b7"},
    {"T9", "1,3,5,b7,9"},
    {"T11", "1,3,5,b7,9,11"},
    {"T11b9", "1,3,5,b7,b9,11"},
    {"T13", "1,3,5,b7,9,13"},
    {"T13#11", "1,3,5,b7,9,#11,13"},
    {"T13b9", "1,3,5,b7,b9,13"},
    {"T13sus4", "1,4,(5),b7,(9),(11),13"},
    {"T7sus2", "1,2,(5),b7"},
    {"T7sus4", "1,4,5,b7"},
    {"T9sus4", "1,4,(5),b7,9"},
    {"T5", "1,5"},
    {"Taug", "1,3,#5"},
    {"Tdim", "1,b3,b5"},
    {"Tdim7", "1,b3,b5,6"},
    {"Tsus2", "1,2,5"},
    {"Tsus4", "1,4,5"},
    {"Tsus2sus4", "1,2,4,5"},
    {"T7b5", "1,3,b5,b7"},
    {"T7#5", "1,3,#5,b7"},
    {"T7b9", "1,3,5,b7,b9"},
    {"T7#9", "1,3,5,b7,#9"},
    {"T7b5b9", "1,3,b5,b7,b9"},
    {"T7b5#9", "1,3,b5,b7,#9"},
    {"T7#5b9", "1,3,#5,b7,b9"},
    {"T7#5#9", "1,3,#5,b7,#9"},
    {"T9b5", "1,3,b5,b7,9"},
    {"T9#5", "1,3,#5,b7,9"},
}};

// Prefixing "T" to any suffix in these arrays gives a key of kChordTypes. The sizes 16, 17, 13, 10
// and 7 add up to the 63 types.
constexpr std::array<std::string_view, 16> kMajor = {"maj",     "add2",  "add4",   "add2add4", "add6",   "add9",
                                                     "6/9",     "maj7",  "maj6/7", "maj7b5",   "maj7#5", "maj9",
                                                     "maj9#11", "maj11", "maj13",  "maj13#11"};
constexpr std::array<std::string_view, 17> kMinor = {"m",     "madd2", "madd4",  "madd2add4", "m6",   "m6/9",
                                                     "m7",    "mmaj7", "m7add4", "m7b5",      "m7#5", "m7/6",
                                                     "madd9", "mmaj9", "m9",     "m11",       "m13"};
constexpr std::array<std::string_view, 13> kDominant = {"7",     "7add4", "7/6",    "9",     "11",    "11b9", "13",
                                                        "13#11", "13b9",  "13sus4", "7sus2", "7sus4", "9sus4"};
constexpr std::array<std::string_view, 10> kAltered = {"7b5",   "7#5",   "7b9",   "7#9", "7b5b9",
                                                       "7b5#9", "7#5b9", "7#5#9", "9b5", "9#5"};
constexpr std::array<std::string_view, 7> kOther = {"5", "aug", "dim", "dim7", "sus2", "sus4", "sus2sus4"};

// These formulas are copies, not references into kChordTypes, so a formula edited there must be
// edited here too.
constexpr std::array<ChordType, kBasicChordCount> kBasicChords{{
    {"Tmaj", "1,3,5"},
    {"Tmaj7", "1,3,5,7"},
    {"Tadd9", "1,3,5,9"},
    {"Tm", "1,b3,5"},
    {"Tm7", "1,b3,5,b7"},
    {"T7", "1,3,5,b7"},
    {"Tdim", "1,b3,b5"},
    {"Tdim7", "1,b3,b5,6"},
    {"Taug", "1,3,#5"},
    {"T5", "1,5"},
    {"Tsus2", "1,2,5"},
    {"Tsus4", "1,4,5"},
}};

} // namespace

const std::array<ChordType, kChordTypeCount>& chordTypes() { return kChordTypes; }

const std::array<ChordFamily, kChordFamilyCount>& chordFamilies()
{
    // Built once, on the first call. Each span points into a namespace-scope constexpr array,
    // which lives for the whole program, so the returned spans never dangle.
    static const std::array<ChordFamily, kChordFamilyCount> families{{
        {"Major", kMajor},
        {"Minor", kMinor},
        {"Dominant", kDominant},
        {"Altered", kAltered},
        {"Other", kOther},
    }};
    return families;
}

const std::array<ChordType, kBasicChordCount>& basicChords() { return kBasicChords; }

std::string chordFormula(std::string_view key)
{
    // The comparison is exact and case-sensitive, so "maj" without its "T" finds nothing and
    // yields an empty formula.
    for (const ChordType& type : kChordTypes)
        if (type.key == key)
            return std::string(type.formula);
    return {};
}

bool isChordKey(std::string_view key)
{
    for (const ChordType& type : kChordTypes)
        if (type.key == key)
            return true;
    return false;
}

std::string chordIntervalKey(std::string_view key)
{
    // The formula is spelled as notes on C and then measured back from C, so only the formula
    // decides the key. For example, "Tm" goes from "1,b3,5" to positions 1, 4 and 8, which gives
    // "1,4,8,".
    return intervalKey(join(spellFormula(chordFormula(key), "C")), "C");
}

std::string_view chordSuffix(std::string_view key)
{
    // Only one leading "T" is dropped. A key of just "T" leaves an empty suffix.
    if (!key.empty() && key.front() == 'T')
        key.remove_prefix(1);
    return key;
}

std::string chordDisplayName(std::string_view key, std::string_view root)
{
    // The blank is added even when the suffix is empty, so "T" on "C" gives "C ".
    std::string name(root);
    name += ' ';
    name += chordSuffix(key);
    return name;
}

std::string chordSymbol(std::string_view key, std::string_view root)
{
    std::string name(root);
    // Only the exact suffix "maj" is dropped. "Tmaj" on "C" gives "C", but "Tmaj7" on "C" gives
    // "Cmaj7".
    if (const std::string_view suffix = chordSuffix(key); suffix != "maj")
        name += suffix;
    return name;
}

std::string chordCellName(std::string_view key, std::string_view root)
{
    std::string name(key);
    // The first "T" anywhere in the text is replaced, not only a leading one. A text without "T"
    // comes back without the root.
    const std::size_t t = name.find('T');
    if (t != std::string::npos)
        name.replace(t, 1, root);
    return name;
}

std::string openVoicingName(std::string_view key, std::string_view root)
{
    // An empty key yields the bare root. Otherwise the root goes after the first character, so
    // "Tm7" with "#C" becomes "T" + "#C" + "m7".
    if (key.empty())
        return std::string(root);
    std::string name(key.substr(0, 1));
    name += root;
    name += key.substr(1);
    return name;
}

} // namespace fretlore
