#pragma once
// Printable sheets as descriptions: a page of chord boxes in reading order, and a scale laid out on
// the neck over a range of frets with its formula rows beneath.

#include "diagrams/chord_diagram.h"
#include "music/note.h"
#include "positions/positions.h"
#include "music/tuning.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fretlore {

// A chord name as the program writes it: the root in either spelling ("#F", "F#", "bB", "Bb", "C"),
// then the chord type's suffix ("m7b5", "maj7"); no suffix is the major chord.
struct ChordName {
    std::string key;  // "Tm7b5"
    std::string root; // sharp spelling, "#F"
    Spelling spelling = Spelling::Sharp;
    std::string text; // the name again in the program's spelling: "#Fm7b5"
};
// nullopt when the root is no note or the suffix no chord type. In another naming the root is read as
// that naming writes it ("Fism7", "Sibmaj7").
std::optional<ChordName> readChordName(std::string_view text, NoteNaming naming = NoteNaming::Program);

enum class Paper { A4, Letter };
std::optional<Paper> paperFromName(std::string_view name); // "a4" or "letter"

inline constexpr int kSheetColumns = 4;
inline constexpr int kSheetRows = 6;
inline constexpr int kBoxesPerPage = kSheetColumns * kSheetRows;
// A songbook's worth (42 pages); a sheet is made and written whole in memory, so it has a bound.
inline constexpr int kMostSheetChords = 1000;

struct ChordSheet {
    std::string title;
    Paper paper = Paper::A4;
    std::vector<ChordDiagram> boxes; // in reading order, kBoxesPerPage to a page

    // At least one, so that a sheet without boxes is still a page with its title.
    int pageCount() const;
    // The boxes of page 0..pageCount()-1.
    std::vector<ChordDiagram> page(int index) const;
};

// A song's chords in rows of bars: each row holds whole bars, a bar line before each bar and after
// the last, the chords of a bar side by side within it. Places are parts of the printable width
// (0..1), so the same layout fills A4 and Letter alike.
struct BarSheetCell {
    double x = 0;
    double width = 0;
    std::optional<ChordDiagram> box;
    std::string text; // what a cell without a box says in a box's place: "%", "N.C.", a chord's name
    std::string note; // smaller, beneath it: why a chord has no box
};

struct BarSheetRow {
    std::vector<int> bars;        // their numbers, from 1
    std::vector<double> barLines; // one before each bar, and one after the last
    std::vector<BarSheetCell> cells;
};

inline constexpr int kBarSheetRows = kSheetRows;

struct BarSheet {
    std::string title;
    Paper paper = Paper::A4;
    std::vector<BarSheetRow> rows; // kBarSheetRows to a page

    int pageCount() const;                           // at least one
    std::vector<BarSheetRow> page(int index) const; // throws std::out_of_range outside the pages
};

enum class ScaleLabels { Notes, Degrees };

struct ScaleSheetDot {
    int row = 0; // 0 is the highest string, drawn at the top as on the fretboard view
    int fret = 0;
    std::string label;
    bool root = false;
};

struct ScaleSheet {
    std::string title; // "A Aeolian (Natural minor)"
    Paper paper = Paper::A4;
    std::vector<std::string> strings; // open notes, highest string first
    int firstFret = 0;
    int lastFret = 12;
    std::vector<ScaleSheetDot> dots;
    std::vector<std::pair<std::string, std::string>> formula; // the formula panel: caption, value
    std::string caption;                                      // the tuning and capo when not standard
};

struct ScaleSheetRequest {
    std::string scale;
    std::string root = "C"; // sharp spelling
    int firstFret = 0;
    int lastFret = 12;
    Neck neck;
    ScaleLabels labels = ScaleLabels::Notes;
    Paper paper = Paper::A4;
    NoteNaming naming = NoteNaming::Program; // of the title, the formula panel's notes and the labels
};

// Throws std::invalid_argument for an unknown scale or frets outside 0..the board's last fret, or
// the first after the last.
ScaleSheet scaleSheet(const ScaleSheetRequest& request);

// One position of a scale as a box: the strings upright, the lowest on the left, the frets going
// down from the nut (or the capo) or from the fret above the position.
struct PositionBoxDot {
    int column = 0; // 0 is the lowest string
    int row = 0;    // 0 above the top line (an open string or the capo's fret), 1 the first fret space
    std::string label; // the finger, "" on an open string
    bool root = false;
    bool stretch = false;
};

struct PositionBox {
    std::string caption; // "position 1 (starts on G): frets 3-8"
    int strings = 6;
    int rows = 4;
    // The fret above the first row: the nut (0) or the capo's fret draws a heavy line; any other
    // is written beside the first row as its number.
    int topFret = 0;
    bool nut = true;
    std::vector<PositionBoxDot> dots;
};

struct PositionSheet {
    std::string title;   // "G Major (Ionian): 3 notes per string"
    std::string caption; // how the positions are numbered, the tuning and capo when not standard
    Paper paper = Paper::A4;
    std::vector<PositionBox> boxes;
};

struct PositionSheetRequest {
    std::string scale;
    std::string root = "C"; // sharp spelling
    Neck neck;
    PositionSystem system = PositionSystem::ThreePerString;
    PositionNumbering numbering = PositionNumbering::Root;
    Paper paper = Paper::A4;
};

// Every position of the system. Throws std::invalid_argument for an unknown scale or a system that
// does not apply (with the reason).
PositionSheet positionSheet(const PositionSheetRequest& request);

} // namespace fretlore
