#include "chords/chart_maker.h"

#include "chords/positions.h"
#include "chords/voicings.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/pitch.h"

#include <algorithm>
#include <bit>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>

namespace fretlore {

namespace {

// The most voicings each section keeps, 63 in all: M and O are never crowded out by the many
// open-string variants of a chord.
constexpr std::array<std::size_t, 3> kSectionCap = {24, 24, 15};
static_assert(kSectionCap[0] + kSectionCap[1] + kSectionCap[2] == kMostChartVoicings);

PitchClassSet bit(int pitchClass) { return static_cast<PitchClassSet>(1u << pitchClass); }

std::size_t at(int string) { return static_cast<std::size_t>(string); }

int pitchClassOf(int pitch) { return ((pitch % 12) + 12) % 12; }

void checkFret(int fret)
{
    if (fret < kMutedString || fret > kChartHighestFret)
        throw std::out_of_range("chart fret " + std::to_string(fret) + " outside 0.." +
                                std::to_string(kChartHighestFret));
}

NeckFrets allMuted()
{
    NeckFrets frets;
    frets.fill(kMutedString);
    return frets;
}

bool sounds(const NeckFrets& frets, int string) { return frets[at(string)] != kMutedString; }

// Every string from `from` up to the highest sounds.
bool soundsFrom(const ChartNeck& neck, const NeckFrets& frets, int from)
{
    for (int string = from; string < neck.strings(); ++string)
        if (!sounds(frets, string))
            return false;
    return true;
}

bool mutedBelow(const NeckFrets& frets, int to)
{
    for (int string = 0; string < to; ++string)
        if (sounds(frets, string))
            return false;
    return true;
}

// The shapes a player reaches for first, best first:
//  0  the forms built on the E, A, D, C and G shapes of the open chords, open or moved up the neck
//     with the index finger in place of the nut: every string from the shape's root string up
//     sounds, and the root lies on that string at the nut fret (the lowest three strings of a
//     six-string neck) or three frets above it (the lowest two); and every shape of the open
//     position, held below the fourth fret with open strings ringing;
//  1  compact forms on four neighbouring strings, the top four or the middle four (the drop
//     voicings), without open strings;
//  2  everything else.
int shapeRank(const ChartChord& chord, const ChartNeck& neck, const NeckFrets& frets, const ChartVoicingFacts& facts)
{
    if (facts.hasOpenString && facts.highestFret <= kOpenPositionTop)
        return 0;
    const int nut = facts.hasOpenString ? 0 : facts.lowestFret;
    const auto rootAt = [&](int string, int fret) {
        const int actual = frets[at(string)];
        return actual == fret && pitchClassOf(neck.openPitches[at(string)] + actual) == chord.rootClass;
    };
    const int rootStrings = std::max(0, neck.strings() - 3);
    for (int string = 0; string < rootStrings; ++string) {
        if (!mutedBelow(frets, string) || !soundsFrom(neck, frets, string))
            continue;
        if (rootAt(string, nut) || (string + 1 < rootStrings && rootAt(string, nut + 3)))
            return 0;
    }
    if (facts.hasOpenString || facts.span > 4 || facts.strings != 4)
        return 2;
    // Four strings that sound side by side, the highest of them the neck's top string or the one below.
    const int highest = neck.strings() - 1;
    for (const int top : {highest, highest - 1}) {
        bool together = top - 3 >= 0;
        for (int string = top - 3; together && string <= top; ++string)
            together = sounds(frets, string);
        if (together)
            return 1;
    }
    return 2;
}

// The rules past the tones, on facts already made, but for the hand's: what brokenNeckRule says in
// words. The hand is asked last, and only of what keeps these.
bool keepsShapeRules(const ChartNeck& neck, const ChartVoicingFacts& facts)
{
    return facts.bass != ChartBass::Other && facts.mutedInner <= 1 && facts.span <= neck.longestSpan() &&
           facts.backwardStretch <= kChartLongestBackwardStretch;
}

void addTheHand(const ChartNeck& neck, const NeckFrets& frets, ChartVoicingFacts& facts);
ChartVoicingFacts voicingFacts(const ChartChord& chord, const ChartNeck& neck, const NeckFrets& frets, bool withHand);

struct FoundVoicing {
    NeckFrets frets;
    ChartVoicingFacts facts;
};

// Every voicing that sounds chord tones only and keeps the rules: a walk over the strings that
// tries, on each, muting it and every fret of a chord tone, and gives up on a branch as soon as its
// fretted notes span too far.
std::vector<FoundVoicing> allVoicings(const ChartChord& chord, const ChartNeck& neck)
{
    std::array<std::vector<int>, kNeckMostStrings> choices;
    for (int string = 0; string < neck.strings(); ++string) {
        auto& list = choices[at(string)];
        list.push_back(kMutedString);
        for (int fret = 0; fret <= kChartHighestFret; ++fret)
            if ((chord.chordTones >> pitchClassOf(neck.openPitches[at(string)] + fret)) & 1u)
                list.push_back(fret);
    }

    const int span = neck.longestSpan();
    const int fewest = neck.fewestStrings(chord);
    std::vector<FoundVoicing> found;
    NeckFrets frets = allMuted();
    // pending: muted strings since the last sounding one; inner: muted strings between sounding ones,
    // of which a voicing may have one.
    const auto walk = [&](auto&& self, int string, int lowest, int highest, PitchClassSet sounded, int strings,
                          int pending, int inner) -> void {
        if (string == neck.strings()) {
            if (strings < fewest || (chord.requiredTones & ~sounded) != 0)
                return;
            ChartVoicingFacts facts = voicingFacts(chord, neck, frets, false);
            if (!keepsShapeRules(neck, facts))
                return;
            addTheHand(neck, frets, facts);
            if (facts.held)
                found.push_back({frets, facts});
            return;
        }
        for (const int fret : choices[at(string)]) {
            int low = lowest;
            int high = highest;
            if (fret > 0) {
                low = std::min(low, fret);
                high = std::max(high, fret);
                if (high - low + 1 > span)
                    continue;
            }
            const bool sounding = fret != kMutedString;
            const int nowInner = sounding && strings > 0 ? inner + pending : inner;
            if (nowInner > 1)
                continue;
            frets[at(string)] = fret;
            self(self, string + 1, low, high,
                 sounding ? static_cast<PitchClassSet>(sounded |
                                                       bit(pitchClassOf(neck.openPitches[at(string)] + fret)))
                          : sounded,
                 strings + (sounding ? 1 : 0), sounding ? 0 : pending + (strings > 0 ? 1 : 0), nowInner);
        }
        frets[at(string)] = kMutedString;
    };
    walk(walk, 0, kChartHighestFret + 1, 0, 0, 0, 0, 0);
    return found;
}

} // namespace

ChartNeck ChartNeck::of(const Tuning& tuning, int board)
{
    const FretboardTypeInfo& type = fretboardType(board);
    ChartNeck neck;
    neck.bass = type.isBass();
    for (int slot = kStringSlots; slot >= 1; --slot) {
        const auto& open = tuning.open(slot);
        if (!open || !type.hasSlot(slot))
            continue;
        neck.openPitches.push_back(tuning.openOctave(slot) * 12 + open->index() - 1);
        neck.stringSlots.push_back(slot);
    }
    return neck;
}

const ChartNeck& ChartNeck::standardGuitar()
{
    static const ChartNeck neck = of(Tuning::standard(), 0);
    return neck;
}

int ChartNeck::fewestStrings(const ChartChord& chord) const { return bass ? std::min(2, chord.fewestStrings) : chord.fewestStrings; }

bool ChartNeck::isStandardGuitar() const
{
    return !bass && openPitches == standardGuitar().openPitches && stringSlots == standardGuitar().stringSlots;
}

namespace {

void addTheHand(const ChartNeck& neck, const NeckFrets& frets, ChartVoicingFacts& facts)
{
    if (const auto cost = shapeCost(std::span<const int>(frets.data(), at(neck.strings())))) {
        facts.held = true;
        facts.fingers = cost->fingers;
        facts.hand = *cost;
    }
}

// The facts, the hand's perhaps left out: it is the one costly question, asked last.
ChartVoicingFacts voicingFacts(const ChartChord& chord, const ChartNeck& neck, const NeckFrets& frets, bool withHand)
{
    ChartVoicingFacts facts;
    int lowestString = -1;
    int highestString = -1;
    int bassPitch = 0;
    for (int string = 0; string < neck.strings(); ++string) {
        const int fret = frets[at(string)];
        checkFret(fret);
        if (fret == kMutedString)
            continue;
        if (lowestString < 0)
            lowestString = string;
        highestString = string;
        ++facts.strings;
        const int pitch = neck.openPitches[at(string)] + fret;
        facts.sounded |= bit(pitchClassOf(pitch));
        if (facts.bassClass < 0 || pitch < bassPitch) {
            bassPitch = pitch;
            facts.bassClass = pitchClassOf(pitch);
        }
        if (fret == 0) {
            facts.hasOpenString = true;
            continue;
        }
        facts.lowestFret = facts.lowestFret == 0 ? fret : std::min(facts.lowestFret, fret);
        facts.highestFret = std::max(facts.highestFret, fret);
    }
    for (int string = lowestString + 1; string < highestString; ++string)
        facts.mutedInner += frets[at(string)] == kMutedString ? 1 : 0;
    if (lowestString >= 0 && frets[at(lowestString)] > 0)
        for (int string = lowestString + 1; string <= highestString; ++string)
            if (const int fret = frets[at(string)]; fret > 0)
                facts.backwardStretch = std::max(facts.backwardStretch, frets[at(lowestString)] - fret);
    facts.span = facts.highestFret == 0 ? 0 : facts.highestFret - facts.lowestFret + 1;
    if (withHand)
        addTheHand(neck, frets, facts);
    if (facts.bassClass >= 0 && (facts.bassClass == chord.rootClass ||
                                 (chord.everyInversion && ((chord.chordTones >> facts.bassClass) & 1u) != 0)))
        facts.bass = ChartBass::Root;
    else if (facts.bassClass >= 0 && facts.bassClass == chord.bassFifthClass)
        facts.bass = ChartBass::Fifth;
    // All strings but one sound: five of a guitar's six, six of the seven-string's seven.
    facts.section = facts.hasOpenString                     ? ChartSection::WithOpen
                    : facts.strings >= neck.strings() - 1 ? ChartSection::FullFretted
                                                            : ChartSection::OtherFretted;
    return facts;
}

} // namespace

ChartVoicingFacts neckVoicingFacts(const ChartChord& chord, const ChartNeck& neck, const NeckFrets& frets)
{
    return voicingFacts(chord, neck, frets, true);
}

std::string brokenNeckRule(const ChartChord& chord, const ChartNeck& neck, const NeckFrets& frets)
{
    for (int string = 0; string < neck.strings(); ++string)
        if (const int fret = frets[at(string)]; fret < kMutedString || fret > kChartHighestFret)
            return "fret " + std::to_string(fret) + " outside 0.." + std::to_string(kChartHighestFret);
    const ChartVoicingFacts facts = neckVoicingFacts(chord, neck, frets);
    if (const int fewest = neck.fewestStrings(chord); facts.strings < fewest)
        return std::to_string(facts.strings) + " strings sound, fewer than " + std::to_string(fewest);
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
    if (facts.span > neck.longestSpan())
        return "spans " + std::to_string(facts.span) + " frets";
    if (facts.backwardStretch > kChartLongestBackwardStretch)
        return "the lowest string stretches back " + std::to_string(facts.backwardStretch) + " frets";
    if (!facts.held)
        return "no four-finger fingering";
    return {};
}

ChartRanking storedChartRanking(const ChartChord& chord)
{
    ChartRanking ranking;
    ranking.fifthBelowFollowsItsShape = true;
    for (const Voicing& voicing : generateVoicings(chord.key, chord.root))
        if (const auto frets = neckFrets(ChartNeck::standardGuitar(), voicing))
            ranking.familiar.insert(*frets);
    return ranking;
}

namespace {

// Familiar shapes first, then root before fifth in the bass, then the forms players learn, then
// what the shape costs the hand against how full it sounds (a chord book prints the whole open G7
// before its three-string top), more strings and a lower position.
using Rank = std::tuple<bool, bool, int, int, int, int>;
constexpr int kWorthOfAString = 4; // in the hand's cost: about one finger and a fret of span

// A voicing's place: the rank of the shape it is placed with, whether it follows that shape (a
// fifth-below variant), and its own frets, which settle the rest so that the order never depends
// on the walk.
struct Placed {
    std::size_t shape; // the voicing itself, or the root-bass shape a fifth-below variant follows
    int after;
    std::size_t voicing;
};

struct Ranked {
    std::vector<FoundVoicing> all; // in the walk's order, which is the order of the frets
    std::vector<Rank> ranks;
    std::vector<Placed> placed;

    bool before(const Placed& a, const Placed& b) const
    {
        if (ranks[a.shape] != ranks[b.shape])
            return ranks[a.shape] < ranks[b.shape];
        if (a.shape != b.shape)
            return all[a.shape].frets < all[b.shape].frets;
        if (a.after != b.after)
            return a.after < b.after;
        return all[a.voicing].frets < all[b.voicing].frets;
    }
};

Ranked rankAll(const ChartChord& chord, const ChartNeck& neck, const ChartRanking& ranking)
{
    Ranked r;
    r.all = allVoicings(chord, neck);
    r.ranks.reserve(r.all.size());
    for (const auto& [frets, facts] : r.all)
        r.ranks.push_back(Rank{!ranking.familiar.contains(frets), facts.bass != ChartBass::Root,
                               shapeRank(chord, neck, frets, facts),
                               facts.hand.total() - kWorthOfAString * facts.strings, -facts.strings,
                               facts.lowestFret});
    const auto byFrets = [](const FoundVoicing& v, const NeckFrets& frets) { return v.frets < frets; };
    r.placed.reserve(r.all.size());
    for (std::size_t i = 0; i < r.all.size(); ++i) {
        Placed placed{i, 0, i};
        if (ranking.fifthBelowFollowsItsShape && std::get<1>(r.ranks[i])) {
            NeckFrets upper = r.all[i].frets;
            const auto lowest = std::find_if(upper.begin(), upper.end(), [](int f) { return f != kMutedString; });
            if (lowest != upper.end()) {
                *lowest = kMutedString;
                const auto shape = std::lower_bound(r.all.begin(), r.all.end(), upper, byFrets);
                if (shape != r.all.end() && shape->frets == upper) {
                    const auto index = static_cast<std::size_t>(shape - r.all.begin());
                    if (!std::get<1>(r.ranks[index]))
                        placed = {index, 1, i};
                }
            }
        }
        r.placed.push_back(placed);
    }
    return r;
}

} // namespace

std::vector<NeckFrets> rankedNeckVoicings(const ChartChord& chord, const ChartNeck& neck, const ChartRanking& ranking)
{
    Ranked r = rankAll(chord, neck, ranking);
    std::sort(r.placed.begin(), r.placed.end(), [&r](const Placed& a, const Placed& b) { return r.before(a, b); });
    std::vector<NeckFrets> voicings;
    voicings.reserve(r.placed.size());
    for (const Placed& p : r.placed)
        voicings.push_back(r.all[p.voicing].frets);
    return voicings;
}

NeckSections neckChartSections(const ChartChord& chord, const ChartNeck& neck, const ChartRanking& ranking)
{
    Ranked r = rankAll(chord, neck, ranking);
    std::array<std::vector<Placed>, kChartSections.size()> bySection;
    for (const Placed& p : r.placed)
        bySection[static_cast<std::size_t>(r.all[p.voicing].facts.section)].push_back(p);
    NeckSections sections;
    const auto before = [&r](const Placed& a, const Placed& b) { return r.before(a, b); };
    for (std::size_t s = 0; s < sections.size(); ++s) {
        // Only the best of a section are kept: they alone need their order.
        auto& list = bySection[s];
        const std::size_t kept = std::min(list.size(), kSectionCap[s]);
        std::partial_sort(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(kept), list.end(), before);
        for (std::size_t i = 0; i < kept; ++i)
            sections[s].push_back(r.all[list[i].voicing].frets);
    }
    return sections;
}

Voicing neckVoicing(const ChartNeck& neck, const NeckFrets& frets)
{
    if (neck.stringSlots.empty())
        return {};
    std::array<int, Voicing::kMaxStrings> byString;
    byString.fill(kMutedString);
    for (int string = 0; string < neck.strings(); ++string)
        byString[static_cast<std::size_t>(neck.stringSlots[at(string)] - 1)] = frets[at(string)];
    return Voicing::fromFrets(byString, neck.stringSlots.front());
}

std::optional<NeckFrets> neckFrets(const ChartNeck& neck, const Voicing& voicing)
{
    NeckFrets frets = allMuted();
    for (int slot = 1; slot <= voicing.stringCount(); ++slot) {
        const std::optional<int> fret = voicing.fret(slot);
        if (!fret)
            continue;
        const auto string = std::find(neck.stringSlots.begin(), neck.stringSlots.end(), slot);
        if (*fret > kChartHighestFret || string == neck.stringSlots.end())
            return std::nullopt;
        frets[static_cast<std::size_t>(string - neck.stringSlots.begin())] = *fret;
    }
    return frets;
}

bool storedChartsFit(int board, const Tuning& tuning)
{
    return fretboardType(board).isSixStringGuitar() && tuning.text() == kStandardTuning;
}

Voicings foundVoicings(std::string_view key, std::string_view sharpRoot, int board, const FretboardModel& model)
{
    const ChartChord chord = chartChord(key, sharpRoot);
    fretboardType(board); // throws outside 0..8 before anything is cached
    const Tuning& tuning = model.tuning();

    using CacheKey = std::tuple<std::string, std::string, std::string, int>;
    static std::mutex guard;
    static std::map<CacheKey, Voicings> cache;
    CacheKey cacheKey{std::string(key), std::string(sharpRoot), tuning.text(), board};
    {
        const std::lock_guard lock(guard);
        if (const auto it = cache.find(cacheKey); it != cache.end())
            return it->second;
    }

    const ChartNeck neck = ChartNeck::of(tuning, board);
    ChartRanking ranking;
    if (neck.isStandardGuitar()) {
        ranking = storedChartRanking(chord);
    } else {
        ranking.fifthBelowFollowsItsShape = true;
        // The template voicings of the "Chords" page in this tuning, those that keep the rules.
        for (const Voicing& voicing : refreshVoicings(generateVoicings(key, sharpRoot), board, model).ordered)
            if (const auto frets = neckFrets(neck, voicing);
                frets && brokenNeckRule(chord, neck, *frets).empty())
                ranking.familiar.insert(*frets);
    }

    Voicings voicings;
    for (const auto& section : neckChartSections(chord, neck, ranking))
        for (const NeckFrets& frets : section)
            voicings.push_back(neckVoicing(neck, frets));

    const std::lock_guard lock(guard);
    return cache.try_emplace(std::move(cacheKey), std::move(voicings)).first->second;
}

} // namespace fretlore
