#pragma once
// The position grid of the chord pages: every voicing of a chord labelled by the fret at which it
// lies, voicings with an open string in one column and the others ("Barre & others") in the other.
//
// Column 0 holds the barre labels, column 1 the open labels, each from row 0. The ordered list is the
// open-string voicings followed by the others, so open label k belongs to voicing k and barre label k
// to voicing (open label count + k).

#include "chords/voicings.h"
#include "music/text.h"
#include "music/voicing.h"

#include <optional>
#include <string>
#include <string_view>

namespace fretlore {

class ChartStore;
class FretboardModel;
class Neck;

inline constexpr int kBarreColumn = 0;
inline constexpr int kOpenColumn = 1;

struct PositionGrid {
    Voicings ordered;
    TextList openLabels;
    TextList barreLabels;

    // The larger column; the grid keeps at least one row even when it is empty.
    int rowCount() const;
    // The label of a cell, empty for an empty cell or one outside the grid.
    std::string label(int column, int row) const;
    bool hasLabel(int column, int row) const;
    // The voicing a cell shows; nullopt for an empty cell or one outside the grid.
    std::optional<Voicing> voicing(int column, int row) const;
};

// "1st position" ... "24th position"; "25th position" for the one fret no template reaches.
// Throws std::out_of_range outside 1..25.
std::string positionLabel(int position);

// The label of a voicing of open strings only, which a tuning of one's chord plays ("0 0 0 0 0 0").
inline constexpr std::string_view kOpenStringsLabel = "open strings";

// Sorts voicings into the grid: voicings without a position (voicingPosition 0) are dropped, those of
// one position are ordered by their written lines as text ignoring case and kept once, positions
// ascend, and voicings with an open string come first. With keepOpenStrings a voicing of open
// strings only is kept, before every other, as kOpenStringsLabel.
PositionGrid sortPositions(const Voicings& raw, bool keepOpenStrings = false);

// The whole voicing pipeline of the chord pages for voicings in the reference tuning: those with a
// position adapted to the fretboard type, those still with a position adapted to the model's current
// tuning, and the result sorted.
PositionGrid refreshVoicings(const Voicings& raw, int fretboardType, const FretboardModel& model);

// The voicings of a chord page: Generate for "Chords", the chart (or, without one, Generate) for
// "Chords +".
Voicings pageVoicings(std::string_view key, std::string_view sharpRoot, bool chordsPlus, const ChartStore& charts);

// What the position grid of a chord page shows: pageVoicings followed by refreshVoicings, except on
// "Chords +" for any neck but a six-string guitar in standard tuning, where the voicings are found
// for the strings and notes the model's tuning has.
PositionGrid chordPositions(std::string_view key, std::string_view sharpRoot, bool chordsPlus, const ChartStore& charts,
                            int fretboardType, const FretboardModel& model);

// The grid with the voicings of each position reordered by what they cost the hand on the neck,
// easiest first, those no four-finger hand holds last; labels and positions stay where they are.
PositionGrid easiestFirst(const PositionGrid& grid, const Neck& neck);

} // namespace fretlore
