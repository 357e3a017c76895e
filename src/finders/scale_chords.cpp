/*
 * Builds the Scale to Chords table and reads it back. The constructor spells the scale on the root
 * into the header notes. It then makes one row of cells for each chord type in the chosen list,
 * naming the chord on each column's note and testing it with chordFitsScale. text and fits map the
 * grid's row numbers, with row 0 as the header, onto notes_ and cells_, after checkCell has
 * rejected cells outside the table. selectScaleChord turns one cell back into a chord type, a
 * sharp root and notes.
 */
#include "finders/scale_chords.h"

#include "finders/scale_page.h"
#include "music/pitch.h"
#include "music/scales.h"

#include <stdexcept>

namespace fretlore {

std::span<const ChordType> scaleChordList(bool showAll)
{
    if (showAll)
        return chordTypes();
    return basicChords();
}

bool chordFitsScale(std::string_view scaleNotes, std::string_view chordType, std::string_view chordRoot)
{
    // The scale is keyed relative to the chord's root, so each position of the chord type's own
    // interval key can be looked up in it directly; one missing position rejects the chord.
    const std::string scaleKey = intervalKey(scaleNotes, chordRoot);
    for (const auto& position : splitAt(chordIntervalKey(chordType), ","))
        if (!hasItem(scaleKey, position))
            return false;
    return true;
}

ScaleChordsTable::ScaleChordsTable(std::string_view scaleName, std::string_view sharpRoot, bool showAll)
    : showAll_(showAll), notes_(spellScale(scaleName, sharpRoot))
{
    // The notes are joined once, so every cell's fit test reuses the same comma-separated list.
    const std::string scaleNotes = join(notes_);
    for (const ChordType& type : scaleChordList(showAll)) {
        chordTypes_.emplace_back(type.key);
        // emplace_back returns the new row, so cells_ grows in step with chordTypes_ and grid row
        // r is cells_[r - 1].
        auto& row = cells_.emplace_back();
        for (const auto& note : notes_)
            row.push_back({chordCellName(type.key, note), chordFitsScale(scaleNotes, type.key, note)});
    }
}

namespace {

void checkCell(const ScaleChordsTable& table, int column, int row)
{
    if (column < 0 || column >= table.columnCount() || row < 0 || row >= table.rowCount())
        throw std::out_of_range("Scale to Chords table: no cell at column " + std::to_string(column) + ", row " +
                                std::to_string(row));
}

} // namespace

const std::string& ScaleChordsTable::text(int column, int row) const
{
    checkCell(*this, column, row);
    const auto c = static_cast<std::size_t>(column);
    // The header row is not stored in cells_ but served from notes_, which is why the other rows
    // are shifted down by one.
    if (row == 0)
        return notes_[c];
    return cells_[static_cast<std::size_t>(row - 1)][c].text;
}

bool ScaleChordsTable::fits(int column, int row) const
{
    checkCell(*this, column, row);
    // The header check comes first, so row - 1 is never evaluated as -1.
    return row > 0 && cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)].fits;
}

ScaleChordSelection selectScaleChord(const ScaleChordsTable& table, int column, int row)
{
    const std::string& header = table.text(column, 0);
    const std::string& cell = table.text(column, row);
    ScaleChordSelection selection;
    selection.chordRoot = respell(header, "#");
    // The cell names the chord on the header's note; the type is what follows that note.
    if (table.fits(column, row) && cell.size() >= header.size())
        selection.chordType = "T" + cell.substr(header.size());
    selection.notes = spellFormula(chordFormula(selection.chordType), selection.chordRoot);
    return selection;
}

std::string scaleChordsCaption(std::string_view sharpRoot, std::string_view scaleName)
{
    return "Chords from " + scaleCaption(sharpRoot, scaleName);
}

} // namespace fretlore
