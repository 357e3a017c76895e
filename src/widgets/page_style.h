#pragma once
// The look shared by the pages: black panels, an amber caption, light grey headings, muted hints,
// and controls dressed to match the frame.

#include <QFont>
#include <QPalette>

class QCheckBox;
class QLabel;
class QScrollBar;

namespace fretlore::style {

QFont uiFont(int pixelSize, int weight = QFont::Normal);
QPalette blackPalette(QPalette palette);
void setTextColour(QLabel* label, const QColor& colour);

// The large amber line that names what is shown ("C Major (Ionian)").
void makeCaption(QLabel* label);
// A small light grey heading over a table.
void makeHeading(QLabel* label);
// A muted line of help.
void makeHint(QLabel* label);
void makeCheckBox(QCheckBox* box);
// A horizontal scroll bar that looks like the vertical gauge bars.
void makeHorizontalBar(QScrollBar* bar);

} // namespace fretlore::style
