#pragma once
// The printed sheet of a voice-led progression: titled with the key and the capo, the chords in rows
// of bars as the lines of the chord text run. A row holds whole bars, at most kSheetBarsPerRow of
// them and, unless one bar alone has more, at most kSheetCellsPerRow cells; a longer line goes on in
// the next row. Each voiced chord is its box; a "%" bar, a rest and a chord the family cannot voice
// are a box-sized cell with their text, so that the rows line up.

#include "diagrams/sheets.h"
#include "progressions/planner.h"

#include <string>

namespace fretlore {

inline constexpr int kSheetBarsPerRow = 4;
inline constexpr int kSheetCellsPerRow = 2 * kSheetColumns;

// "TITLE - Eb major, capo 3" (no title: the key first). A row of up to kSheetColumns cells gives each
// a column of the chord sheet's grid; a fuller row shares the width equally. The key and the chords
// are written in the naming, and so are the boxes' captions.
BarSheet progressionSheet(const PlannedProgression& plan, const std::string& title, Paper paper = Paper::A4,
                          NoteNaming naming = NoteNaming::Program);

} // namespace fretlore
