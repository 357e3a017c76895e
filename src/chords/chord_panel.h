#pragma once
// The rows of the chord formula panel, for a chord type of the catalogue and for a chord edited on
// the Arpeggios page.

#include "music/formula_rows.h"
#include "music/text.h"

#include <array>
#include <string>
#include <string_view>

namespace fretlore {

// The formula panel of a chord type of the catalogue on the sharp-spelled root: the formula as
// stored, its interval key, the successive half-steps of its notes and the notes. For "Tmaj7" on C
// the values read 1,3,5,7 / 1,5,8,12 / 4,3,4,1 / C,E,G,B. A key that is not in the catalogue gives
// the titles and empty values. Names of edited chords (with "no" in them) are not chord types and
// take the note editor's path instead. Throws std::out_of_range unless the
// root is one of the twelve sharp spellings.
FormulaPanelRows chordFormulaPanel(std::string_view key, std::string_view sharpRoot);

// The formula panel of an edited chord: its formula from the degree flags ("1,b3,5,"), the interval
// key, half-steps and notes of that formula spelled on the root, each with its commas trimmed.
FormulaPanelRows editedChordFormulaPanel(std::string_view formula, std::string_view sharpRoot);

// The panel for the name an edited chord was given: a chord type of the catalogue shows its own
// formula; "no chord" and the names without a 3rd, 5th or 9th show the edited formula.
FormulaPanelRows namedChordFormulaPanel(std::string_view name, std::string_view sharpRoot,
                                        std::string_view editedFormula);

} // namespace fretlore
