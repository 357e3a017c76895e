#pragma once
// Draws chord boxes and sheets into any QPainter: the same routine makes the SVG, the PNG, the PDF
// and the printed page. Sizes are in points (1/72 inch), which a picture at pixel ratio 1 takes as
// pixels.

#include "diagrams/chord_diagram.h"
#include "diagrams/qt/document.h"
#include "diagrams/sheets.h"

#include <QPainter>
#include <QRectF>
#include <QSizeF>

namespace fretlore {

// The box's own size, name and caption included.
QSizeF chordBoxSize(const ChordDiagram& diagram);
// Draws the box scaled to fit the target and centred in it; draws no background.
void paintChordBox(QPainter& painter, const ChordDiagram& diagram, const QRectF& target);

QSizeF paperSize(Paper paper);
// One page of a chord sheet: its title on the first page, the boxes in reading order.
void paintChordSheetPage(QPainter& painter, const ChordSheet& sheet, int page);
// The whole chord sheet as a document of its pages, for any of the document formats.
Document chordSheetDocument(ChordSheet sheet);
// One page of a sheet in rows of bars: its title on every page, as the chord sheet has it.
void paintBarSheetPage(QPainter& painter, const BarSheet& sheet, int page);
// The whole sheet as a document of its pages, for any of the document formats.
Document barSheetDocument(BarSheet sheet);
void paintScaleSheet(QPainter& painter, const ScaleSheet& sheet);
// Every position of a scale as a box with its fingers, three across, on one page.
void paintPositionSheet(QPainter& painter, const PositionSheet& sheet);

} // namespace fretlore
