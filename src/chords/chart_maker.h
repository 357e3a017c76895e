#pragma once
// Chord charts made by rule for any neck: every voicing of a chord type on a root that keeps the
// chart rules on the strings an instrument has, tuned as it is tuned, ranked the way a chord book
// orders its shapes and cut to what a chart shows. The stored charts of six-string standard tuning
// are made by this same code; for every other tuning "Chords +" asks it at run time.

#include "chords/chart_voicing.h"
#include "music/tuning.h"
#include "music/voicing.h"

#include <array>
#include <set>
#include <string_view>
#include <vector>

namespace fretlore {

class FretboardModel;

inline constexpr int kMostChartVoicings = 63;
inline constexpr int kNeckMostStrings = kStringSlots;

// The strings of an instrument, lowest first, as the rules see them.
struct ChartNeck {
    std::vector<int> openPitches; // semitones above the program's lowest C (octave 0), lowest string first
    std::vector<int> stringSlots; // the string slot (7..1) of each string
    bool bass = false;

    // The open strings of the tuning that the fretboard type has: a string of the tuning beyond the
    // board takes no part. Its capo is not part of the neck (the capo is the nut). Throws
    // std::out_of_range for a fretboard type outside 0..8.
    static ChartNeck of(const Tuning& tuning, int board);
    static const ChartNeck& standardGuitar();

    int strings() const { return static_cast<int>(openPitches.size()); }
    // A bass voicing needs two strings only and stretches over four frets at most.
    int fewestStrings(const ChartChord& chord) const;
    int longestSpan() const { return bass ? 4 : kChartLongestSpan; }
    bool isStandardGuitar() const;
};

// Frets of the neck's strings, lowest string first; kMutedString for a string not played and for
// every entry beyond the neck's strings.
using NeckFrets = std::array<int, kNeckMostStrings>;

// Throws std::out_of_range for a fret outside kMutedString..kChartHighestFret.
ChartVoicingFacts neckVoicingFacts(const ChartChord& chord, const ChartNeck& neck, const NeckFrets& frets);
// The first rule the voicing breaks on the neck, in words; empty when it keeps them all.
std::string brokenNeckRule(const ChartChord& chord, const ChartNeck& neck, const NeckFrets& frets);

struct ChartRanking {
    // Shapes a player knows from the template voicings: ranked before all others.
    std::set<NeckFrets> familiar;
    // A voicing that adds the fifth in the bass below a root-bass voicing of the chart ranks right
    // after it ("0 0 0 0 0 0" after "x 0 0 0 0 0" in open G) rather than after every root-bass shape.
    bool fifthBelowFollowsItsShape = false;
};

// The ranking of the stored six-string standard charts: the template voicings as the generator
// writes them are the familiar shapes, and a fifth-below variant follows its shape.
ChartRanking storedChartRanking(const ChartChord& chord);

// Every voicing that keeps the rules, best first.
std::vector<NeckFrets> rankedNeckVoicings(const ChartChord& chord, const ChartNeck& neck, const ChartRanking& ranking);

// A chart's voicings, section by section in the order of kChartSections, each best first and cut to
// the section's share of kMostChartVoicings.
using NeckSections = std::array<std::vector<NeckFrets>, kChartSections.size()>;
NeckSections neckChartSections(const ChartChord& chord, const ChartNeck& neck, const ChartRanking& ranking);

// The voicing of the neck's frets, naming the strings from the lowest string's slot up to slot 1 (a
// slot the neck lacks not played).
Voicing neckVoicing(const ChartNeck& neck, const NeckFrets& frets);
// The frets of a voicing on the neck; nullopt when it sounds a slot the neck lacks or a fret outside
// 0..kChartHighestFret.
std::optional<NeckFrets> neckFrets(const ChartNeck& neck, const Voicing& voicing);

// The voicings "Chords +" shows for the model's tuning on the fretboard type
// (M, then O, then E, each best first), made by the chart rules on the neck's own strings and notes.
// The template voicings of the "Chords" page for that tuning rank first; on six strings in standard
// tuning the charts come out as the stored ones. The capo is left to the
// caller: the root is the chord's root as fingered above the nut. Results are kept per chord type,
// root, tuning and fretboard type. Throws std::out_of_range for a key the catalogue lacks, a root
// that is not one of the twelve sharp spellings or a fretboard type outside 0..8.
Voicings foundVoicings(std::string_view key, std::string_view sharpRoot, int board, const FretboardModel& model);

// True when "Chords +" shows the stored charts: a six-string guitar in standard tuning.
bool storedChartsFit(int board, const Tuning& tuning);

} // namespace fretlore
