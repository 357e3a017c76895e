#pragma once
// The look shared by the pages: black panels, an amber caption, light grey headings, muted hints,
// and controls dressed to match the frame.

#include <QFont>
#include <QLabel>
#include <QPalette>

class QPainter;
class QRectF;

class QCheckBox;
class QScrollBar;

namespace fretlore::style {

QFont uiFont(int pixelSize, int weight = QFont::Normal);
QPalette blackPalette(QPalette palette);
void setTextColour(QLabel* label, const QColor& colour);

// The look of the windows beside the main one (practice, progressions), as a style sheet: light
// text on the dark ground (their dialogs included), dark buttons with an amber hover and check, and
// an amber frame where Tab has put the focus.
QString besideWindowStyle();

// The large amber line that names what is shown ("C Major (Ionian)").
void makeCaption(QLabel* label);
// A small light grey heading over a table.
void makeHeading(QLabel* label);

// The heading over a column of a page, the same on every page: amber small capitals on the box's
// bottom edge, underlined by an amber rule that fades out to the right.
inline constexpr int kSectionHeadingHeight = 20;
inline constexpr int kPageMargin = 8;
void paintSectionHeading(QPainter& painter, const QRectF& box, const QString& text);

class SectionHeading : public QLabel {
public:
    explicit SectionHeading(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
// A muted line of help.
void makeHint(QLabel* label);
void makeCheckBox(QCheckBox* box);
// A horizontal scroll bar that looks like the vertical gauge bars.
void makeHorizontalBar(QScrollBar* bar);

// Readability of text. The contrast ratio of two colours as the web's accessibility guidelines
// define it, from 1 (the same) to 21 (black and white); 4.5 is the least for small text.
double contrastRatio(const QColor& a, const QColor& b);
inline constexpr double kLeastTextContrast = 4.5;
// The colour a widget's text is drawn on: the Window colour of the nearest widget, itself included,
// that fills its background; black (the window's) when none does.
QColor textGround(const QWidget* widget);
// The high-contrast choice: every label, check box and radio button of the tree whose text reads
// below kLeastTextContrast on its ground is written white on a dark ground and black on a light
// one; turned off, each gets its own colour back.
void setHighContrast(QWidget* top, bool on);

} // namespace fretlore::style
