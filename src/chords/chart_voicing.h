#pragma once
// The rules every voicing of a stored chord chart keeps. A chart voicing has six strings in standard
// tuning, lowest string first, each muted or at a fret 0..14. The rules say which tones it must
// sound and which it may leave out, which note may lie in the bass (any tone of a diminished seventh
// or augmented chord), how far the hand stretches (and how far back from the lowest string), how
// whether a four-finger hand holds it, and in which section of the chart the voicing stands. The chart
// generator picks its voicings by these rules, and the check of the stored charts holds every line
// to them.

#include "chords/hand.h"
#include "music/voicing.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

inline constexpr int kChartStrings = 6;
inline constexpr int kChartHighestFret = 14;
inline constexpr int kChartLongestSpan = 5; // frets, counted inclusively
// A lowest string fretted this far above a fretted note on a higher string is a stretch players avoid.
inline constexpr int kChartLongestBackwardStretch = 3;
inline constexpr int kMutedString = -1;

// Frets from the lowest string (6) to the highest (1); kMutedString for a string not played.
using ChartFrets = std::array<int, kChartStrings>;

// A set of pitch classes, bit 0 for C.
using PitchClassSet = std::uint16_t;

struct ChartTone {
    std::string degree; // as the formula writes it, without parentheses: "b7"
    int pitchClass = 0; // 0..11 from C
    bool optional = false;
};

// A chord type on a root as the rules see it.
struct ChartChord {
    std::string key;
    std::string root; // sharp spelling
    std::vector<ChartTone> tones;
    PitchClassSet chordTones = 0;
    PitchClassSet requiredTones = 0;
    int rootClass = 0;
    // The perfect fifth when it may lie in the bass instead of the root; -1 when the chord has none
    // or is a plain power chord, whose inversion would be another chord.
    int bassFifthClass = -1;
    // Fewest strings that sound: two for a power chord, three for every other type.
    int fewestStrings = 3;
    // A diminished seventh or augmented chord is the same chord type in every inversion: any of its
    // tones may lie in the bass, and counts as its root there.
    bool everyInversion = false;
};

// The chord type on the root. A voicing may leave out the tones the formula writes in parentheses,
// the perfect fifth of a chord of four or more tones, the ninth of an eleventh chord and the ninth
// and eleventh of a thirteenth chord; every other tone is required. Throws std::out_of_range for a
// key the catalogue lacks or a root that is not one of the twelve sharp spellings.
ChartChord chartChord(std::string_view key, std::string_view sharpRoot);

// The formula written with ", " between the degrees and exactly the tones a voicing may leave out in
// parentheses: "1, 3, (5), b7".
std::string chartSpelling(const ChartChord& chord);

enum class ChartSection {
    FullFretted,  // "M": no open string, five or more strings sound
    OtherFretted, // "O": the other voicings without an open string
    WithOpen,     // "E": at least one open string
};
inline constexpr std::array<ChartSection, 3> kChartSections = {ChartSection::FullFretted, ChartSection::OtherFretted,
                                                               ChartSection::WithOpen};

// 'M', 'O' or 'E'.
char chartSectionLetter(ChartSection section);
// The dash line under the section's letter: 27, 23 or 33 dashes after a blank.
std::string chartSectionRule(ChartSection section);

enum class ChartBass { Root, Fifth, Other };

// What the rules need to know of one voicing.
struct ChartVoicingFacts {
    PitchClassSet sounded = 0;
    int strings = 0;     // strings that sound
    int mutedInner = 0;  // muted strings between the lowest and the highest string that sounds
    int lowestFret = 0;  // of the fretted strings; 0 when no string is fretted
    int highestFret = 0; // of the fretted strings; 0 when no string is fretted
    int span = 0;        // highest minus lowest fretted fret plus one; 0 when no string is fretted
    bool held = false;   // a four-finger hand holds it
    int fingers = 0;     // the fingers the hand presses strings with; 0 when it cannot hold it
    HandCost hand;       // what it costs the hand that holds it
    int bassClass = -1;  // pitch class of the lowest sounding note; -1 when nothing sounds
    ChartBass bass = ChartBass::Other;
    bool hasOpenString = false;
    // Frets the hand reaches back from the lowest string, fretted, to the lowest fretted note on a
    // higher string; 0 when no higher string is fretted lower ("5 3 2 2 1 x": 4).
    int backwardStretch = 0;
    ChartSection section = ChartSection::OtherFretted;
};

// Throws std::out_of_range for a fret outside kMutedString..kChartHighestFret.
ChartVoicingFacts chartVoicingFacts(const ChartChord& chord, const ChartFrets& frets);

// The first rule the voicing breaks, in words ("sounds F, not a chord tone"); empty when it keeps
// them all.
std::string brokenChartRule(const ChartChord& chord, const ChartFrets& frets);

// A chart line: a blank, then the six tokens separated by one blank; in a line that holds a
// two-digit fret every token but the last is left-aligned in a column two characters wide:
// " x 3 2 0 1 0", " x  12 11 9  10 9".
std::string writeChartVoicingLine(const ChartFrets& frets);

// The frets of a line of exactly six tokens, each "x" or a decimal fret 0..kChartHighestFret; nullopt
// for any other line.
std::optional<ChartFrets> readChartVoicingLine(std::string_view line);

// The six-string voicing of the frets.
Voicing chartVoicing(const ChartFrets& frets);

} // namespace fretlore
