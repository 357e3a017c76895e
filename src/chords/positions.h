#pragma once
// The position grid of the chord pages: every voicing of a chord labelled by the fret at which it
// lies, voicings with an open string in one column and the others ("Barre & others") in the other.
//
// Column 0 holds the barre labels, column 1 the open labels, each from row 0. The ordered list is the
// open-string lines followed by the others, so open label k belongs to line k and barre label k to
// line (open label count + k).

#include "music/text.h"
#include "music/voicing.h"

#include <optional>
#include <string>
#include <string_view>

namespace fretlore {

class ChartStore;
class FretboardModel;

inline constexpr int kBarreColumn = 0;
inline constexpr int kOpenColumn = 1;
inline constexpr int kHighestPosition = 25;

struct PositionGrid {
    TextList ordered;
    TextList openLabels;
    TextList barreLabels;

    // The larger column; the grid keeps at least one row even when it is empty.
    int rowCount() const;
    // The label of a cell, empty for an empty cell or one outside the grid.
    std::string label(int column, int row) const;
    bool hasLabel(int column, int row) const;
    // The voicing a cell shows, read from its line; nullopt for an empty cell or one outside the grid.
    std::optional<Voicing> voicing(int column, int row) const;
};

// The smallest fret 1..25 that stands in the line as a whole blank-bounded word; 0 when none does.
int linePosition(std::string_view line);
// True when "0" stands in the line as a whole blank-bounded word.
bool holdsOpenString(std::string_view line);
// "1st position" ... "24th position"; "25th position" for the one fret no template reaches.
// Throws std::out_of_range outside 1..25.
std::string positionLabel(int position);

// The label of a voicing of open strings only, which a tuning of one's chord plays ("0 0 0 0 0 0").
inline constexpr std::string_view kOpenStringsLabel = "open strings";

// Sorts raw lines into the grid: lines without a position (only "x" and "0", or no fret at all)
// and lines with a lowercase "e" (the text lines of a chart) are dropped, lines of one position are
// ordered as text ignoring case and kept once, positions ascend, and open-string lines come first.
// With keepOpenStrings a line of open strings only is kept, before every other, as kOpenStringsLabel.
PositionGrid sortPositions(const TextList& raw, bool keepOpenStrings = false);

// The whole voicing pipeline of the chord pages for raw lines in the reference tuning: sort, adapt
// to the fretboard type, sort, adapt to the model's current tuning, sort.
PositionGrid refreshVoicings(const TextList& raw, int fretboardType, const FretboardModel& model);

// The raw lines of a chord page: Generate for "Chords", the chart (or, without one, Generate) for
// "Chords +".
TextList pageVoicings(std::string_view key, std::string_view sharpRoot, bool chordsPlus, const ChartStore& charts);

// What the position grid of a chord page shows: pageVoicings followed by refreshVoicings, except on
// "Chords +" for any neck but a six-string guitar in standard tuning, where the voicings are found
// for the strings and notes the model's tuning has.
PositionGrid chordPositions(std::string_view key, std::string_view sharpRoot, bool chordsPlus, const ChartStore& charts,
                            int fretboardType, const FretboardModel& model);

} // namespace fretlore
