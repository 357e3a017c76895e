/*
 * Builds the voicings of a chord symbol for one voicing family on a set of strings. For drop,
 * triad and shell families, familyLayouts turns the chart chord's tones into pitch patterns above
 * a bass, paired with string offsets. placeLayouts then looks each pitch up on the neck and keeps
 * what a hand holds within four frets. For chord shapes, the chart store's positions inside the
 * set are used. withBass enforces a slash bass, and familyVoicings sorts the voicings, removes
 * duplicates and explains an empty result.
 */
#include "progressions/families.h"

#include "chords/chart_store.h"
#include "chords/chart_voicing.h"
#include "chords/hand.h"
#include "chords/positions.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace fretlore {

namespace {

// Fretted notes of a family voicing lie within this many frets, both ends counted.
constexpr int kFamilySpan = 4;

// pitches[k] sounds on the string offsets[k] steps above the voicing's lowest string; both have
// the same length.
struct Layout {
    int bassClass = 0;        // the pitch class of the lowest voice
    std::vector<int> pitches; // low to high, from 0
    std::vector<int> offsets; // strings up from the lowest string of the voicing
};

// A close or dropped chord as a layout's pitches: from its lowest note up, and that note's class.
struct Shape {
    // The ordering lets a std::set keep each pattern once when two rotations produce the same one.
    int bassClass = 0;
    std::vector<int> pitches;
    bool operator<(const Shape& other) const
    {
        return std::tie(bassClass, pitches) < std::tie(other.bassClass, other.pitches);
    }
};

// Each class is placed on the first pitch above the previous one: classes 4, 7, 11, 0 become 4, 7,
// 11, 12. A negative remainder still reaches zero, so the loop ends within twelve steps.
std::vector<int> closePosition(const std::vector<int>& classes)
{
    std::vector<int> pitches{classes.front()};
    for (std::size_t i = 1; i < classes.size(); ++i) {
        int pitch = pitches.back() + 1;
        while ((pitch - classes[i]) % 12 != 0)
            ++pitch;
        pitches.push_back(pitch);
    }
    return pitches;
}

// Normalises bassClass into 0..11 even when a dropped voice went below zero: {4,7,-1,12} sorts to
// {-1,4,7,12} and gives class 11 with pitches {0,5,8,13}.
Shape fromZero(std::vector<int> pitches)
{
    std::sort(pitches.begin(), pitches.end());
    const int lowest = pitches.front();
    for (int& pitch : pitches)
        pitch -= lowest;
    return {(lowest % 12 + 12) % 12, pitches};
}

// The degrees are tried in the order given, and the first match wins. The pointer points into
// chord.tones, so it lives only as long as chord.
const ChartTone* toneOf(const ChartChord& chord, std::initializer_list<std::string_view> degrees)
{
    for (const std::string_view degree : degrees)
        for (const ChartTone& tone : chord.tones)
            if (tone.degree == degree)
                return &tone;
    return nullptr;
}

// The four voices of a drop voicing, in the formula's order, its bass-to-be classes as pitch classes.
std::optional<std::vector<int>> fourVoices(const ChartChord& chord)
{
    // Trims the tones to four. Optional tones go first, then the first tone, then the second
    // repeatedly. A three-tone chord repeats its first class as a fourth voice.
    std::vector<const ChartTone*> tones;
    for (const ChartTone& tone : chord.tones)
        tones.push_back(&tone);
    if (tones.size() < 3)
        return std::nullopt;
    for (auto it = tones.begin(); tones.size() > 4 && it != tones.end();)
        it = (*it)->optional ? tones.erase(it) : it + 1;
    if (tones.size() > 4)
        tones.erase(tones.begin());
    while (tones.size() > 4)
        tones.erase(tones.begin() + 1);
    std::vector<int> classes;
    for (const ChartTone* tone : tones)
        classes.push_back(tone->pitchClass);
    if (classes.size() == 3)
        classes.push_back(classes.front());
    return classes;
}

// A nullopt result means the family uses chart shapes. An empty vector with problem set means this
// family cannot voice the chord.
std::optional<std::vector<Layout>> familyLayouts(const ChartChord& chord, VoicingFamily family, std::string& problem)
{
    std::set<Shape> patterns;
    std::vector<std::vector<int>> offsets;
    switch (family) {
    case VoicingFamily::Shapes:
        return std::nullopt;
    case VoicingFamily::Drop2:
    case VoicingFamily::Drop3:
    case VoicingFamily::Drop24: {
        const auto voices = fourVoices(chord);
        if (!voices) {
            problem = "a drop voicing needs at least three tones";
            return std::vector<Layout>{};
        }
        // Each rotation r starts the close chord on a different tone, giving every inversion
        // before the drop.
        for (std::size_t r = 0; r < 4; ++r) {
            std::vector<int> rotated;
            for (std::size_t i = 0; i < 4; ++i)
                rotated.push_back((*voices)[(r + i) % 4]);
            std::vector<int> close = closePosition(rotated);
            // Drop 2 lowers index 2 of four by an octave, drop 3 lowers index 1, and drop 2 and 4
            // lowers indexes 2 and 0.
            if (family == VoicingFamily::Drop2)
                close[2] -= 12;
            else if (family == VoicingFamily::Drop3)
                close[1] -= 12;
            else {
                close[2] -= 12;
                close[0] -= 12;
            }
            patterns.insert(fromZero(close));
        }
        // Drop 3 leaves one string silent above the bass and drop 2 and 4 leaves one in the
        // middle, which matches where the dropped voices sit.
        offsets = {family == VoicingFamily::Drop2   ? std::vector<int>{0, 1, 2, 3}
                   : family == VoicingFamily::Drop3 ? std::vector<int>{0, 2, 3, 4}
                                                    : std::vector<int>{0, 1, 3, 4}};
        break;
    }
    case VoicingFamily::Triads: {
        const ChartTone* root = &chord.tones.front();
        // Sus and add tones (4, 2) stand in for a missing third, so suspended chords still give
        // triads.
        const ChartTone* third = toneOf(chord, {"3", "b3", "4", "2"});
        const ChartTone* fifth = toneOf(chord, {"5", "b5", "#5"});
        if (!third || !fifth) {
            problem = "it has no triad of root, third and fifth";
            return std::vector<Layout>{};
        }
        const std::vector<int> tones{root->pitchClass, third->pitchClass, fifth->pitchClass};
        for (std::size_t r = 0; r < 3; ++r)
            patterns.insert(fromZero(closePosition({tones[r], tones[(r + 1) % 3], tones[(r + 2) % 3]})));
        offsets = {{0, 1, 2}};
        break;
    }
    case VoicingFamily::Shell: {
        const ChartTone* root = &chord.tones.front();
        const ChartTone* third = toneOf(chord, {"3", "b3", "4", "2"});
        const ChartTone* seventh = toneOf(chord, {"b7", "7", "6"});
        if (!third || !seventh) {
            problem = "it has no seventh (or sixth) for a shell";
            return std::vector<Layout>{};
        }
        patterns.insert(fromZero(closePosition({root->pitchClass, third->pitchClass, seventh->pitchClass})));
        patterns.insert(fromZero(closePosition({root->pitchClass, seventh->pitchClass, third->pitchClass})));
        // Each shell order is paired with adjacent strings and with one silent string after the
        // bass.
        offsets = {{0, 1, 2}, {0, 2, 3}};
        break;
    }
    }
    // Every pattern is combined with every offset list.
    std::vector<Layout> layouts;
    for (const Shape& pattern : patterns)
        for (const std::vector<int>& strings : offsets)
            layouts.push_back({pattern.bassClass, pattern.pitches, strings});
    return layouts;
}

// Frets counted from the capo, as the hand meets them, and whether the fretted ones fit the span.
bool heldWithinSpan(const Voicing& voicing, const Neck& neck, int span)
{
    const auto shape = handShape(voicing, neck);
    if (!shape)
        return false;
    int low = 1000;
    int high = -1;
    for (const int fret : *shape)
        if (fret > 0) {
            low = std::min(low, fret);
            high = std::max(high, fret);
        }
    if (high >= 0 && high - low + 1 > span)
        return false;
    return shapeCost(*shape, neck.capo()).has_value();
}

// Returns the highest-numbered string that sounds, or 0 when every string is muted.
int lowestSoundingString(const Voicing& voicing)
{
    for (int string = voicing.stringCount(); string >= 1; --string)
        if (voicing.fret(string))
            return string;
    return 0;
}

// The pitch each playable fret of a string sounds, read from the neck.
std::map<int, int> fretsByPitch(const Neck& neck, int slot)
{
    // emplace keeps the lowest fret when two frets sound the same pitch.
    std::map<int, int> frets;
    for (int fret = neck.firstPlayableFret(); fret <= neck.lastFret(); ++fret)
        frets.emplace(neck.soundAt(slot, fret).pitch(), fret);
    return frets;
}

Voicings placeLayouts(const std::vector<Layout>& layouts, const StringSet& strings, const Neck& neck)
{
    Voicings result;
    std::map<int, std::map<int, int>> tables;
    // Strings the neck lacks get no table, so a layout that needs one of them is skipped below.
    for (int slot = strings.highest; slot <= strings.lowest; ++slot)
        if (neck.hasString(slot))
            tables[slot] = fretsByPitch(neck, slot);
    for (const Layout& layout : layouts) {
        // lowest - offset sends larger offsets to smaller slot numbers, so a layout's voices climb
        // toward string 1.
        for (int lowest = strings.lowest; lowest >= strings.highest; --lowest) {
            std::vector<int> slots;
            for (const int offset : layout.offsets)
                slots.push_back(lowest - offset);
            if (slots.back() < strings.highest ||
                !std::all_of(slots.begin(), slots.end(), [&tables](int slot) { return tables.count(slot) > 0; }))
                continue;
            for (const auto& [basePitch, baseFret] : tables[slots.front()]) {
                // A bass fret is tried only when its pitch class is the layout's bass class; any
                // voice the table lacks drops that fret.
                if (basePitch % 12 != layout.bassClass)
                    continue;
                std::array<int, Voicing::kMaxStrings> frets;
                frets.fill(-1);
                bool placed = true;
                for (std::size_t k = 0; k < slots.size() && placed; ++k) {
                    const auto& table = tables[slots[k]];
                    const auto found = table.find(basePitch + layout.pitches[k]);
                    placed = found != table.end();
                    if (placed)
                        frets[static_cast<std::size_t>(slots[k] - 1)] = found->second;
                }
                if (!placed)
                    continue;
                // Strings outside the layout stay at -1, which means muted.
                const Voicing voicing = Voicing::fromFrets(frets, neck.board().lastSlot);
                if (heldWithinSpan(voicing, neck, kFamilySpan))
                    result.push_back(voicing);
            }
        }
    }
    return result;
}

Voicings chartShapes(const ChordSymbol& chord, const StringSet& strings, const Neck& neck, const ChartStore& charts)
{
    // Keeps the chart positions whose sounding strings all lie within the set and that shapeCost
    // can finger with the capo.
    const PositionGrid grid = chordPositions(chord.chordKey, chord.root.sharpName(), true, charts,
                                             neck.fretboardType(), neck.model());
    Voicings result;
    for (const Voicing& voicing : grid.ordered) {
        bool inside = true;
        for (int string = 1; string <= voicing.stringCount(); ++string)
            if (voicing.fret(string) && (string < strings.highest || string > strings.lowest))
                inside = false;
        if (inside && handShape(voicing, neck) && shapeCost(*handShape(voicing, neck), neck.capo()))
            result.push_back(voicing);
    }
    return result;
}

// Voicings whose lowest note is the bass: those that have it already, those that reach it by leaving
// out lower strings (at least three strings still sounding) and those with the bass added on a lower
// string of the set, the strings between left silent.
Voicings withBass(const Voicings& voicings, int bassClass, const StringSet& strings, const Neck& neck, bool mayDropStrings)
{
    Voicings result;
    const auto bassOf = [&neck](const Voicing& voicing) {
        const int string = lowestSoundingString(voicing);
        // noteIndex runs 1..12, so subtracting one gives the 0..11 class that pitchClass uses.
        return string == 0 ? -1 : neck.soundAt(string, *voicing.fret(string)).noteIndex - 1;
    };
    for (const Voicing& voicing : voicings) {
        if (bassOf(voicing) == bassClass) {
            result.push_back(voicing);
            continue;
        }
        const int lowest = lowestSoundingString(voicing);
        // Only chord shapes may lose strings. Strings are muted from the bass upward, and the
        // first result that leaves the bass lowest, with three or more strings sounding, is kept.
        if (mayDropStrings) {
            std::array<int, Voicing::kMaxStrings> frets = voicing.frets();
            int sounding = 0;
            for (const int fret : frets)
                sounding += fret >= 0 ? 1 : 0;
            for (int string = lowest; string >= 1 && sounding > 3; --string) {
                if (frets[static_cast<std::size_t>(string - 1)] < 0)
                    continue;
                frets[static_cast<std::size_t>(string - 1)] = -1;
                --sounding;
                const Voicing fewer = Voicing::fromFrets(frets, voicing.stringCount());
                if (sounding >= 3 && bassOf(fewer) == bassClass) {
                    result.push_back(fewer);
                    break;
                }
            }
        }
        // Every fret of every lower string that gives the bass class is tried, allowing a span one
        // fret wider than the families' four.
        for (int string = lowest + 1; string <= strings.lowest; ++string) {
            if (!neck.hasString(string))
                continue;
            for (int fret = neck.firstPlayableFret(); fret <= neck.lastFret(); ++fret) {
                if (neck.soundAt(string, fret).noteIndex - 1 != bassClass)
                    continue;
                std::array<int, Voicing::kMaxStrings> frets = voicing.frets();
                frets[static_cast<std::size_t>(string - 1)] = fret;
                const Voicing added = Voicing::fromFrets(frets, std::max(voicing.stringCount(), string));
                if (heldWithinSpan(added, neck, kFamilySpan + 1))
                    result.push_back(added);
            }
        }
    }
    return result;
}

} // namespace

std::string_view familyWord(VoicingFamily family)
{
    switch (family) {
    case VoicingFamily::Shapes:
        return "shapes";
    case VoicingFamily::Drop2:
        return "drop2";
    case VoicingFamily::Drop3:
        return "drop3";
    case VoicingFamily::Drop24:
        return "drop24";
    case VoicingFamily::Triads:
        return "triads";
    case VoicingFamily::Shell:
        return "shell";
    }
    return "shapes";
}

std::optional<VoicingFamily> readFamilyWord(std::string_view word)
{
    // The reverse of familyWord, by a search over kVoicingFamilies.
    for (const VoicingFamily family : kVoicingFamilies)
        if (familyWord(family) == word)
            return family;
    return std::nullopt;
}

std::string_view familyTitle(VoicingFamily family)
{
    switch (family) {
    case VoicingFamily::Shapes:
        return "chord shapes";
    case VoicingFamily::Drop2:
        return "drop 2";
    case VoicingFamily::Drop3:
        return "drop 3";
    case VoicingFamily::Drop24:
        return "drop 2 and 4";
    case VoicingFamily::Triads:
        return "triads";
    case VoicingFamily::Shell:
        return "shell";
    }
    return "chord shapes";
}

// Only "d-d" with digits 1..7 is read, in either order: "5-2" gives highest 2 and lowest 5.
std::optional<StringSet> readStringSet(std::string_view text)
{
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || dash != 1 || text.size() != 3)
        return std::nullopt;
    const int a = text[0] - '0';
    const int b = text[2] - '0';
    if (a < 1 || a > 7 || b < 1 || b > 7)
        return std::nullopt;
    return StringSet{std::min(a, b), std::max(a, b)};
}

std::string stringSetText(const StringSet& set)
{
    return std::to_string(set.highest) + "-" + std::to_string(set.lowest);
}

StringSet wholeNeck(const Neck& neck) { return {neck.board().firstSlot, neck.board().lastSlot}; }

// Turns a ShapeError into nullopt so that callers can filter with it.
std::optional<std::vector<int>> handShape(const Voicing& voicing, const Neck& neck)
{
    try {
        return shapeOnNeck(voicing, neck);
    } catch (const ShapeError&) {
        return std::nullopt;
    }
}

std::string voicingText(const Voicing& voicing, const Neck& neck)
{
    std::string text;
    // Up to string 1 even where the board lacks it, as every voicing line of the program is written.
    for (int slot = neck.board().lastSlot; slot >= 1; --slot) {
        const auto fret = voicing.fret(slot);
        text += (text.empty() ? "" : " ") + (fret ? std::to_string(*fret) : std::string("x"));
    }
    return text;
}

FamilyVoicings familyVoicings(const ChordSymbol& chord, VoicingFamily family, const StringSet& strings, const Neck& neck,
                              const ChartStore& charts)
{
    FamilyVoicings result;
    // A rest gives no voicings and no problem text.
    if (chord.rest)
        return result;
    const ChartChord tones = chartChord(chord.chordKey, chord.root.sharpName());
    std::string problem;
    const auto layouts = familyLayouts(tones, family, problem);
    // When the layouts are nullopt, the family is chord shapes and the chart positions are used.
    Voicings voicings = layouts ? placeLayouts(*layouts, strings, neck) : chartShapes(chord, strings, neck, charts);
    if (chord.bass)
        voicings = withBass(voicings, chord.bass->pitchClass(), strings, neck, family == VoicingFamily::Shapes);

    // By height, then by line, each once.
    const auto height = [&neck](const Voicing& voicing) { return voicing.lowestFret().value_or(neck.capo()); };
    // The height of a voicing with no fretted note is the capo. Sorting by height and then by line
    // makes equal voicings neighbours, so unique removes them all.
    std::stable_sort(voicings.begin(), voicings.end(), [&](const Voicing& a, const Voicing& b) {
        return std::pair(height(a), a.fretList()) < std::pair(height(b), b.fretList());
    });
    voicings.erase(std::unique(voicings.begin(), voicings.end()), voicings.end());
    result.voicings = std::move(voicings);
    // The family's own reason comes first, and only then the general one about strings and span.
    if (result.voicings.empty())
        result.problem = !problem.empty() ? problem
                         : family == VoicingFamily::Shapes
                             ? "no shape of it fits these strings"
                             : "no " + std::string(familyTitle(family)) + " voicing of it fits strings " +
                                   stringSetText(strings) + " within four frets";
    return result;
}

} // namespace fretlore
