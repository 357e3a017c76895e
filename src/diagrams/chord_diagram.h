#pragma once
// The chord box as a description: what a printed chord diagram shows, worked out from a voicing,
// with no drawing in it. Columns are the strings as drawn, left to right: the lowest string on the
// left, or on the right for a left-handed player. Rows count down from the top of the box, row 1
// being the fret just below the nut (or below the base fret's line). One painter draws it for every
// file format, and the tests read it instead of pixels.

#include "chords/hand.h"
#include "fretboard/neck.h"
#include "music/tuning.h"
#include "music/voicing.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fretlore {

enum class DiagramLabels { Fingers, Notes, Degrees };

// "fingers", "notes" or "degrees"; nullopt for anything else.
std::optional<DiagramLabels> diagramLabelsFromName(std::string_view name);

// A voicing the chosen neck cannot play: a string it lacks, a fret beyond its last or behind the capo;
// or one that plays no string.
class DiagramError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

enum class StringMark { None, Muted, Open };

struct DiagramDot {
    int column = 0;
    int row = 0;
    std::string label;    // a finger number, a note name or a degree; empty when there is none
    bool inBarre = false; // lies under a barre: the bar is drawn and this string's label on it
    bool operator==(const DiagramDot&) const = default;
};

struct DiagramBarre {
    int row = 0;
    int firstColumn = 0; // the leftmost column it covers
    int lastColumn = 0;
    int finger = 0;
    bool operator==(const DiagramBarre&) const = default;
};

struct ChordDiagram {
    std::string name; // above the box: "C maj"
    int strings = 6;  // vertical lines
    int baseFret = 1; // the fret of row 1, counted from the capo; 1 draws the nut
    int rows = 5;     // frets drawn
    DiagramLabels labels = DiagramLabels::Fingers;
    std::vector<StringMark> marks; // by column: "x" or "o" above the box
    std::vector<DiagramDot> dots;  // every fretted string, left to right
    std::vector<DiagramBarre> barres;
    std::string caption; // below the box when the tuning or the capo is not the standard one
    // Below that, for finger labels of a shape no four-finger hand holds (its dots then go unnumbered).
    std::string remark;

    bool hasNut() const { return baseFret == 1; }
    // "5fr" beside row 1 when the box does not start at the nut; empty otherwise.
    std::string baseFretText() const;
};


struct ChordDiagramRequest {
    Voicing voicing; // absolute frets, as the voicing lines write them
    Neck neck;
    bool leftHanded = false;
    DiagramLabels labels = DiagramLabels::Fingers;
    std::string name;                    // the chord's name as it is to be printed
    std::string root = "C";              // for degrees, in sharp spelling
    Spelling spelling = Spelling::Sharp; // of note labels: a flat chord name reads best with flat notes
    NoteNaming naming = NoteNaming::Program; // of note labels and the tuning caption
    std::string formula;                     // the chord's, for note labels spelled by key
};

// Throws DiagramError for a voicing the neck cannot play or that plays no string.
ChordDiagram chordDiagram(const ChordDiagramRequest& request);

// The caption of a neck's tuning and capo: empty for the fretboard type's first tuning without a
// capo; otherwise the open strings lowest first ("D A D G B E") and "capo 2", joined by ", ".
std::string tuningCaption(const Neck& neck, NoteNaming naming = NoteNaming::Program);

} // namespace fretlore
