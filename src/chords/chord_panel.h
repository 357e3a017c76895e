#pragma once
// What the chord pages show beside the position grid: the rows of the chord formula panel and the
// caption that names the chord tones a shown voicing leaves out.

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

// The chord tones of the formula panel missing from the notes a voicing sounds (sharp-spelled, as
// FretboardModel::voicingNotes gives them), sorted ignoring case, each once, joined with commas. In
// the "degrees" dot style the panel's degree row is read and the result names degrees ("5th",
// "b3rd", "11th"); in the other styles the note row is read and the result names notes ("G").
// Optional degrees count as chord tones. Empty when nothing is missing.
std::string missingChordTones(const TextList& voicingNotes, std::string_view sharpRoot, const FormulaPanelRows& panel,
                              bool degreesStyle);

// "(without 5th)", or empty text when nothing is missing.
std::string missingTonesCaption(std::string_view missing);

} // namespace fretlore
