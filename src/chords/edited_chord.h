#pragma once
// The chord of the Arpeggios page's note editor: seven degree rows (1st, 2nd/9th, 3rd, 4th/11th,
// 5th, 6th/13th, 7th), each present or not, flattened or sharpened, loaded from a chord type's
// formula and turned back into one; and the naming of the edited tones, which falls back to the
// other notes as roots when nothing is named on the current root.

#include "music/formula_rows.h"
#include "music/text.h"

#include <array>
#include <string>
#include <string_view>

namespace fretlore {

inline constexpr int kDegreeRows = 7;

struct DegreeFlags {
    bool present = false;
    bool flat = false;
    bool sharp = false;
    bool operator==(const DegreeFlags&) const = default;
};

class EditedChord {
public:
    // Row 1..7; throws std::out_of_range outside.
    const DegreeFlags& row(int degree) const;

    // Sets the rows from a formula: each item's digits give the row (9, 11, 13 fold onto 2, 4, 6),
    // a "b" in it flattens and a "#" sharpens; parentheses count like plain items.
    void load(std::string_view formula);
    void clear();

    // The editor's presses: flat and sharp exclude each other, presence is independent of both.
    void toggleFlat(int degree);
    void toggleSharp(int degree);
    void togglePresent(int degree);

    // "1,b3,5,": one item per present row, a comma after each; b1, #3, b4 and #7 are written as the
    // neighbouring plain degree.
    std::string formula() const;

    bool operator==(const EditedChord&) const = default;

private:
    DegreeFlags& at(int degree);
    std::array<DegreeFlags, kDegreeRows> rows_{};
};

// What the page shows for the edited tones on the current root.
struct EditedChordNaming {
    std::string formula; // from the degree flags, "1,b3,5,"
    TextList notes;      // the formula spelled on the root
    std::string name;    // first-match name on the root ("Tm", "Tadd4 (no3rd)") or "no chord"
    // Empty, "no chord", or the name found on another of the notes: "F 5", "A m7".
    std::string alternative;
    std::string caption; // "C m7", "C maj7 (no5th)", "no chord", or the alternative name
    FormulaPanelRows panel;
    // The link back to the chosen chord type: shown when the tones are named as another type.
    bool resetShown = false;
    std::string resetCaption; // "reset to C maj7"
};

// Names the edited chord on a sharp-spelled root; chordType is the type chosen in the chord list
// ("Tmaj7"). Throws std::out_of_range unless the root is one of the twelve sharp spellings.
EditedChordNaming nameEditedChord(const EditedChord& chord, std::string_view sharpRoot, std::string_view chordType);

} // namespace fretlore
