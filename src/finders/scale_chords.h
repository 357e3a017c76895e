#pragma once
// The Scale to Chords table: one column per note of a scale, one row per chord type, each cell the
// chord built on its column's note and marked when all of that chord's notes lie in the scale.

#include "music/chords.h"
#include "music/text.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

// The twelve basic chord types, or all 63 when "show all chords" is ticked.
std::span<const ChordType> scaleChordList(bool showAll);

// True when every note of the chord type built on chordRoot (either spelling) is among the
// comma-separated scale notes. A chord type the catalogue lacks has no notes and therefore fits.
bool chordFitsScale(std::string_view scaleNotes, std::string_view chordType, std::string_view chordRoot);

struct ScaleChordCell {
    std::string text; // the chord on the column's note: "Dm7", "bEmaj7"
    bool fits = false;
};

// Rows and columns are counted as the grid counts them: row 0 is the header of scale notes, rows
// 1 .. chordRows() hold the chord types in list order.
class ScaleChordsTable {
public:
    ScaleChordsTable() = default;
    ScaleChordsTable(std::string_view scaleName, std::string_view sharpRoot, bool showAll);

    int columnCount() const { return static_cast<int>(notes_.size()); }
    int rowCount() const { return static_cast<int>(chordTypes_.size()) + 1; }
    bool showsAllChords() const { return showAll_; }

    // The scale's notes on the root in formula order: the header row.
    const TextList& notes() const { return notes_; }
    const TextList& chordTypes() const { return chordTypes_; }

    // Throw std::out_of_range outside the table. The header row's text is the column's note and
    // never fits.
    const std::string& text(int column, int row) const;
    bool fits(int column, int row) const;

    // The vertical bar serves the long list only; the horizontal one appears from ten columns on,
    // even though nine columns already overflow the eight visible ones.
    bool showsVerticalScrollBar() const { return showAll_; }
    bool showsHorizontalScrollBar() const { return columnCount() >= 10; }

private:
    bool showAll_ = false;
    TextList notes_;
    TextList chordTypes_;
    std::vector<std::vector<ScaleChordCell>> cells_; // [row - 1][column]
};

// What selecting a cell lays over the scale: the chord type read back from the cell, its root in
// sharp spelling and its notes. A cell that does not fit (or the header) yields no chord type and
// no notes, so the fretboard keeps only the scale.
struct ScaleChordSelection {
    std::string chordType;
    std::string chordRoot;
    TextList notes;
};

// Throws std::out_of_range outside the table.
ScaleChordSelection selectScaleChord(const ScaleChordsTable& table, int column, int row);

// "Chords from C Dorian": the caption over the table.
std::string scaleChordsCaption(std::string_view sharpRoot, std::string_view scaleName);

} // namespace fretlore
