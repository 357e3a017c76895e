/*
 * Lays out a planned progression as a sheet of bars. Each chord becomes a cell: a diagram, or text
 * when it is a rest, has no voicing, or cannot be drawn. A repeat bar collapses to one "%" cell.
 * Bars are then grouped into rows, and each row's cells are placed as fractions of the row's
 * width, with a bar line at each bar's start and at the row's end.
 */
#include "progressions/progression_sheet.h"

#include "diagrams/chord_diagram.h"

#include <algorithm>

namespace fretlore {

namespace {

BarSheetCell textCell(std::string text, std::string note = {})
{
    BarSheetCell cell;
    cell.text = std::move(text);
    cell.note = std::move(note);
    return cell;
}

BarSheetCell chordCell(const PlannedProgression& plan, const PlannedChord& chord, NoteNaming naming)
{
    // A rest shows only its symbol, with no note.
    if (chord.symbol.rest)
        return textCell(chord.symbol.text(naming));
    const Voicing* voicing = chord.voicing();
    if (!voicing)
        return textCell(chord.symbol.text(naming), "no voicing");
    ChordDiagramRequest request;
    request.voicing = *voicing;
    request.neck = plan.neck;
    request.name = chord.symbol.text(naming);
    request.naming = naming;
    request.root = chord.symbol.root.sharpName();
    BarSheetCell cell;
    try {
        cell.box = chordDiagram(request);
    } catch (const DiagramError&) {
        return textCell(chord.symbol.text(naming), voicingText(*voicing, plan.neck));
    }
    return cell;
}

} // namespace

BarSheet progressionSheet(const PlannedProgression& plan, const std::string& title, Paper paper, NoteNaming naming)
{
    BarSheet sheet;
    sheet.paper = paper;
    sheet.title = (title.empty() ? std::string() : title + " - ") + plan.key.name(naming) +
                  (plan.neck.capo() > 0 ? ", capo " + std::to_string(plan.neck.capo()) : std::string());

    const Progression& progression = plan.progression;
    std::vector<std::vector<BarSheetCell>> bars(progression.bars.size());
    // Chord i of the plan and of the progression are the same chord; the loop stops at the shorter
    // list.
    for (std::size_t i = 0; i < plan.chords.size() && i < progression.chords.size(); ++i) {
        const std::size_t bar = static_cast<std::size_t>(progression.chords[i].bar - 1);
        std::vector<BarSheetCell>& cells = bars.at(bar);
        // A repeat bar gets a single "%" cell, however many chords it repeats.
        if (!progression.bars[bar].repeat)
            cells.push_back(chordCell(plan, plan.chords[i], naming));
        else if (cells.empty())
            cells.push_back(textCell("%"));
    }

    std::vector<std::vector<std::size_t>> rows;
    std::size_t cellsInRow = 0;
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        // A new row starts at a written line start, at a full row of bars, or when this bar's
        // cells would overflow the row. A bar with more cells than kSheetCellsPerRow still takes a
        // row of its own and overflows it.
        if (rows.empty() || progression.bars[bar].startsLine ||
            rows.back().size() == static_cast<std::size_t>(kSheetBarsPerRow) ||
            cellsInRow + bars[bar].size() > static_cast<std::size_t>(kSheetCellsPerRow)) {
            rows.emplace_back();
            cellsInRow = 0;
        }
        rows.back().push_back(bar);
        cellsInRow += bars[bar].size();
    }

    for (const std::vector<std::size_t>& barsOfRow : rows) {
        BarSheetRow& row = sheet.rows.emplace_back();
        std::size_t count = 0;
        for (const std::size_t bar : barsOfRow)
            count += bars[bar].size();
        // A row with fewer cells than kSheetColumns keeps the common cell width and ends short of
        // the right edge, so cells line up across rows; a fuller row shrinks its cells to fit.
        const double width = 1.0 / static_cast<double>(std::max<std::size_t>(kSheetColumns, count));
        double x = 0;
        for (const std::size_t bar : barsOfRow) {
            // Bars are numbered from 1; barLines ends with one more entry than bars, the closing
            // line.
            row.bars.push_back(static_cast<int>(bar) + 1);
            row.barLines.push_back(x);
            for (BarSheetCell& cell : bars[bar]) {
                cell.x = x;
                cell.width = width;
                x += width;
                // Cells are moved out, since bars is not read again.
                row.cells.push_back(std::move(cell));
            }
        }
        row.barLines.push_back(x);
    }
    return sheet;
}

} // namespace fretlore
