#pragma once
// The questions of a drill, drawn at random from what the settings allow and weighted toward what the
// player misses most.
//
// A seed repeats a run exactly, on any standard library: the only source of chance is std::mt19937,
// whose output the standard fixes, and every draw reduces it by our own rule (rejection of the top
// remainder, then the remainder modulo n), never through a distribution class.
//
// Weighting: every candidate (a position for "name-note", a note for "find-note", a chord type for
// "name-chord", an interval for "interval") weighs 4 + 12 * wrong / answers (integer division) from
// its counter in the statistics, so a candidate never asked or never missed weighs 4 and one always
// missed 16. The candidate of the question just asked weighs 0 when any other is left, so that the
// same question never comes twice in a row. A weighted draw takes r = draw(sum of weights) and the
// first candidate, in the order listed below, whose running sum exceeds r.
//
// Order of candidates: positions by slot, then fret; notes C to B; chord types in catalogue order;
// intervals 1 to 12 semitones.

#include "fretboard/model.h"
#include "fretboard/neck.h"
#include "music/note.h"
#include "music/tuning.h"
#include "music/voicing.h"
#include "positions/position_drill.h"
#include "practice/drill.h"
#include "practice/statistics.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fretlore::practice {

struct Position {
    int slot = 1;
    int fret = 0;
    auto operator<=>(const Position&) const = default;
    bool operator==(const Position&) const = default;
};

// The settings leave nothing to ask: no string chosen, a fret range beyond the board, no chord of the
// level that fits.
class NoQuestions : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Question {
    Drill drill = Drill::NameNote;
    int number = 1;
    // name-note: the marker; find-note: every place of the note; name-chord: the voicing's played
    // places, lowest string first; interval: the first note, then the second.
    std::vector<Position> positions;
    // name-note: the note at the marker; find-note: the note asked. Spelled as the settings say.
    Note note;
    // find-note on the command line: the string the note is to be found on.
    int slot = 0;
    // name-chord.
    std::string chordKey;
    Note root;
    Voicing voicing;
    // interval: 1..12 semitones up from the first note to the second.
    int semitones = 0;
    // name-note: the twelve notes; name-chord: four chord names; interval: the twelve intervals.
    std::vector<std::string> choices;
    int rightChoice = -1;
    // play-position: the position asked, and its name.
    std::optional<ScalePosition> scalePosition;
    std::string title;

    // The item the drill's weighting counts for this question.
    Item item() const;
};

class QuestionGenerator {
public:
    // Throws std::out_of_range for bad settings.
    QuestionGenerator(Drill drill, const DrillSettings& settings, const Neck& neck, std::uint32_t seed);

    Drill drill() const { return drill_; }
    const Neck& neck() const { return neck_; }
    int fretboardType() const { return neck_.fretboardType(); }
    // The places in play: the chosen strings the neck has, at the frets of the range it can play.
    const std::vector<Position>& positions() const { return positions_; }
    bool inPlay(const Position& position) const;
    // Pitch class 1..12 and the pitch in semitones (for comparing heights) at a place.
    int noteIndexAt(const Position& position) const;
    int pitchAt(const Position& position) const;

    // The next question, weighted by the statistics of this drill on this fretboard type. Throws
    // NoQuestions when the settings leave nothing to ask.
    Question next(const Statistics& statistics);

    // 0..n-1, uniformly; n >= 1.
    int draw(int n);

private:
    int drawWeighted(std::vector<int> weights, int previous);
    int weight(const Statistics& statistics, const Item& item) const;
    Spelling drawSpelling();
    Question nameNote(const Statistics& statistics);
    Question findNote(const Statistics& statistics);
    Question nameChord(const Statistics& statistics);
    Question interval(const Statistics& statistics);
    Question playPosition();

    Drill drill_;
    DrillSettings settings_;
    Neck neck_;
    // The chord page's voicing pipeline reads the tuning's tables.
    FretboardModel model_;
    std::vector<Position> positions_;
    std::mt19937 random_;
    int asked_ = 0;
    // The candidate of the last question, as its index in the drill's candidate order; -1 before any.
    int previous_ = -1;
    // play-position: made at the first question, seeded from this generator.
    std::optional<PositionDrill> positionDrill_;
};

} // namespace fretlore::practice
