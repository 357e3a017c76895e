#pragma once
// Naming a set of notes as a chord, and the caption of the tones a voicing leaves out.
//
// Every name comes from comparing interval keys: two note sets have the same name on a root exactly
// when their keys above that root are equal. The identification table lists every chord type of the
// catalogue, each directly followed by its variants without the 3rd, 5th or 9th ("Tmaj7 (no3rd)"),
// and where several entries share a key the first in table order is the chord's name. There is no
// scoring and no inversion logic: another root is tried only where a caller asks for it.

#include "music/formula_rows.h"
#include "music/note.h"
#include "music/text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

inline constexpr std::string_view kNoChord = "no chord";

struct ChordNameEntry {
    std::string name;        // "Tmaj7" or "Tmaj7 (no3rd)"
    std::string key;         // interval key on C, "1,5,8,12,"
    std::uint16_t positions; // the same key as a set: bit k for chromatic position k + 1
};

// The 149 entries in table order, built on the first call (the window calls it at start-up).
const std::vector<ChordNameEntry>& chordNameTable();

// The interval key of a table name ("Tm7", "Tadd9 (no5th)"); empty for a name the table lacks.
std::string chordNameKey(std::string_view name);

// The first table name whose key equals the key of the notes above the root (either spelling, notes
// may repeat), or "no chord". A root that is no note name matches nothing.
std::string firstChordName(std::string_view noteList, std::string_view root);

// Every matching table name in table order with each "T" replaced by the root as written ("#Fm7b5",
// "Amaj7 (no5th)"); empty when the root is "x" or no note name.
TextList allChordNames(std::string_view noteList, std::string_view root);
TextList allChordNames(const NoteList& notes, const Note& root);
// The same with the root written in a naming (chordNameIn).
TextList allChordNames(const NoteList& notes, const Note& root, NoteNaming naming);

// A chord name as the program writes it, root first ("#Fm7", "bBmaj7 (no5th)"), with its root written
// in a naming; spelled by key, the root reads best for its own chord ("Gbmaj7" but "F#m"). Text that
// does not start with a note name comes back as it is.
std::string chordNameIn(std::string_view programName, NoteNaming naming);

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
