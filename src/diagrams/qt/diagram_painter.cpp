/*
 * Draws chord boxes, sheet pages, and scale and position sheets with QPainter, in point units.
 * paintBox lays out one box at its natural size from the origin, chordBoxSize measures that same
 * layout, and paintChordBox scales and centres it into any rectangle. The chord and bar sheet page
 * painters split the page into cells and hand each box to paintChordBox. chordSheetDocument and
 * barSheetDocument wrap a sheet in a Document whose paint callback keeps a shared copy of the
 * sheet, so pages can be painted later in any order. The scale and position sheets draw their
 * necks directly on a single page.
 */
#include "diagrams/qt/diagram_painter.h"

#include "support/qt_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainterPath>

#include <algorithm>
#include <memory>

namespace fretlore {

namespace {

// The box, in points.
constexpr qreal kStringGap = 20;
constexpr qreal kFretGap = 24;
constexpr qreal kLeft = 30; // room for "12fr"
constexpr qreal kRight = 12;
// From the top, a box has kNameHeight for the chord name, then kMarkHeight for the x/o marks, then
// the grid; gridTop is their sum.
constexpr qreal kNameHeight = 26;
constexpr qreal kMarkHeight = 16;
constexpr qreal kBottom = 8;
constexpr qreal kCaptionHeight = 16;
// The dot diameter of 16 stays under the string gap of 20, so dots on neighbouring strings never
// touch.
constexpr qreal kDotRadius = 8;
constexpr qreal kNutWidth = 4;

const QColor kInk(0x20, 0x20, 0x20);
// This ink is used for root dots, for root rings, and for the notes under bar-sheet cells.
const QColor kRootInk(0xb0, 0x30, 0x20);

QFont font(qreal pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is rounded and kept at least 1, because QFont::setPixelSize takes only a positive
    // size.
    f.setPixelSize(std::max(1, qRound(pixels)));
    f.setBold(bold);
    return f;
}

// Writes text centred on a point, in the painter's current pen.
void centredText(QPainter& painter, const QPointF& centre, const QString& text)
{
    const QFontMetricsF metrics(painter.font());
    // The box is one line high around the centre and far wider than a label, so AlignCenter places
    // the text's middle on the given point.
    const QRectF box(centre.x() - 200, centre.y() - metrics.height() / 2, 400, metrics.height());
    painter.drawText(box, Qt::AlignCenter, text);
}

qreal gridTop() { return kNameHeight + kMarkHeight; }

qreal stringX(int column) { return kLeft + column * kStringGap; }

// A row's dot sits half a fret gap above that row's fret line; row 1 centres at gridTop + 12.
qreal rowCentreY(int row) { return gridTop() + (row - 0.5) * kFretGap; }

void paintDot(QPainter& painter, const QPointF& at, const std::string& label)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawEllipse(at, kDotRadius, kDotRadius);
    if (label.empty())
        return;
    painter.setPen(Qt::white);
    // Labels of two or more characters drop from 10 to 8 pixels to fit inside the 16-point dot.
    painter.setFont(font(label.size() > 1 ? 8 : 10, true));
    centredText(painter, at, toQString(label));
}

// The box at its own size, its top left corner at the origin.
void paintBox(QPainter& painter, const ChordDiagram& d)
{
    const qreal width = (d.strings - 1) * kStringGap;
    const qreal top = gridTop();
    const qreal bottom = top + d.rows * kFretGap;
    const qreal centreX = kLeft + width / 2;

    painter.setPen(kInk);
    painter.setFont(font(16, true));
    centredText(painter, {centreX, kNameHeight / 2}, toQString(d.name));

    // Strings and frets.
    painter.setPen(QPen(kInk, 1));
    for (int column = 0; column < d.strings; ++column)
        painter.drawLine(QPointF(stringX(column), top), QPointF(stringX(column), bottom));
    // With a nut, the top edge is drawn below as a thick bar, so the thin lines start at row 1;
    // otherwise row 0 is an ordinary fret line.
    for (int row = d.hasNut() ? 1 : 0; row <= d.rows; ++row)
        painter.drawLine(QPointF(kLeft, top + row * kFretGap), QPointF(kLeft + width, top + row * kFretGap));
    if (d.hasNut()) {
        painter.setPen(QPen(kInk, kNutWidth, Qt::SolidLine, Qt::SquareCap));
        // The 4-point nut is raised by about half its width, so it sits on the grid's top edge
        // instead of reaching down into row 1.
        painter.drawLine(QPointF(kLeft, top - kNutWidth / 2 + 0.5), QPointF(kLeft + width, top - kNutWidth / 2 + 0.5));
    } else {
        painter.setPen(kInk);
        painter.setFont(font(10));
        // The base-fret text goes in the left margin beside row 1, right-aligned 6 points short of
        // the leftmost string.
        const QRectF label(0, top, kLeft - 6, kFretGap);
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, toQString(d.baseFretText()));
    }

    // "x" and "o" above the box.
    const qreal markY = kNameHeight + kMarkHeight / 2 - 1;
    const qreal markSize = 4.5;
    for (int column = 0; column < static_cast<int>(d.marks.size()); ++column) {
        const QPointF at(stringX(column), markY);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kInk, 1.4));
        switch (d.marks[static_cast<std::size_t>(column)]) {
        case StringMark::Muted:
            painter.drawLine(at + QPointF(-markSize, -markSize), at + QPointF(markSize, markSize));
            painter.drawLine(at + QPointF(-markSize, markSize), at + QPointF(markSize, -markSize));
            break;
        case StringMark::Open:
            painter.drawEllipse(at, markSize, markSize);
            break;
        case StringMark::None:
            break;
        }
    }

    // Barres are drawn before dots, so a barred dot's label lands on top of the bar. The bar runs
    // from one dot radius left of its first column to one radius right of its last, and its
    // rounded ends match a dot's curve.
    for (const DiagramBarre& barre : d.barres) {
        const qreal y = rowCentreY(barre.row);
        const QRectF bar(QPointF(stringX(barre.firstColumn) - kDotRadius, y - kDotRadius),
                         QPointF(stringX(barre.lastColumn) + kDotRadius, y + kDotRadius));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kInk);
        painter.drawRoundedRect(bar, kDotRadius, kDotRadius);
        // Only finger labels put a number on the bar, namely the barre's finger.
        if (d.labels == DiagramLabels::Fingers) {
            painter.setPen(Qt::white);
            painter.setFont(font(10, true));
            centredText(painter, bar.center(), QString::number(barre.finger));
        }
    }
    for (const DiagramDot& dot : d.dots) {
        const QPointF at(stringX(dot.column), rowCentreY(dot.row));
        // A barred dot gets no disc of its own, because the bar is its disc. With finger labels
        // the number is already on the bar, so only note or degree labels are written here.
        if (!dot.inBarre) {
            paintDot(painter, at, dot.label);
        } else if (d.labels != DiagramLabels::Fingers && !dot.label.empty()) {
            painter.setPen(Qt::white);
            painter.setFont(font(dot.label.size() > 1 ? 8 : 10, true));
            centredText(painter, at, toQString(dot.label));
        }
    }

    qreal below = bottom + kBottom;
    // The caption and then the remark stack below the grid, each taking kCaptionHeight only when
    // it is non-empty, which matches the height chordBoxSize reserves.
    for (const std::string* line : {&d.caption, &d.remark}) {
        if (line->empty())
            continue;
        painter.setPen(kInk);
        painter.setFont(font(10));
        centredText(painter, {centreX, below + kCaptionHeight / 2}, toQString(*line));
        below += kCaptionHeight;
    }
}

constexpr qreal kPageMargin = 36;
constexpr qreal kTitleHeight = 44;

void paintTitle(QPainter& painter, const QString& title, qreal pageWidth)
{
    painter.setPen(kInk);
    painter.setFont(font(22, true));
    painter.drawText(QRectF(kPageMargin, kPageMargin, pageWidth - 2 * kPageMargin, kTitleHeight - 10),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
}

// The title of a page of a sheet, with the page's number when there is more than one.
void paintPageTitle(QPainter& painter, const std::string& sheetTitle, int page, int pageCount, qreal pageWidth)
{
    QString title = toQString(sheetTitle);
    // Page numbers in the title are 1-based, so page 0 of 3 reads "(1/3)". An empty sheet title
    // gets just "(1/3)" with no leading spaces, and a one-page sheet gets no number.
    if (pageCount > 1)
        title += (title.isEmpty() ? QString() : QStringLiteral("  ")) + QStringLiteral("(%1/%2)").arg(page + 1).arg(pageCount);
    paintTitle(painter, title, pageWidth);
}

} // namespace

QSizeF chordBoxSize(const ChordDiagram& diagram)
{
    // A six-string box is 30 + 5·20 + 12 = 142 points wide before captions are considered.
    const qreal width = kLeft + (diagram.strings - 1) * kStringGap + kRight;
    // Wide captions (a seven-string tuning) widen the box rather than run off it.
    const QFontMetricsF metrics(font(10));
    // Caption and remark are measured in the same 10-pixel font paintBox uses, plus 8 points, so a
    // six-string box widens only for a line wider than 134 points.
    const qreal caption = std::max(metrics.horizontalAdvance(toQString(diagram.caption)),
                                   metrics.horizontalAdvance(toQString(diagram.remark))) +
                          8;
    // Each of caption and remark adds height only when non-empty, just as paintBox advances; five
    // rows with neither give 42 + 120 + 8 = 170.
    const qreal height = gridTop() + diagram.rows * kFretGap + kBottom + (diagram.caption.empty() ? 0 : kCaptionHeight) +
                         (diagram.remark.empty() ? 0 : kCaptionHeight);
    return {std::max(width, caption), height};
}

void paintChordBox(QPainter& painter, const ChordDiagram& diagram, const QRectF& target)
{
    const QSizeF size = chordBoxSize(diagram);
    // boxWidth is the width without captions, and the translation works out to centre.x −
    // scale·boxWidth/2. This centres the grid's own width in the target, while a wider caption,
    // centred on the grid, spreads out on both sides. The scale still uses the full width so that
    // caption fits.
    const qreal boxWidth = kLeft + (diagram.strings - 1) * kStringGap + kRight;
    // A single scale keeps the proportions, and the smaller ratio fits the whole box: a 142×170
    // box in a 71×200 target scales by min(0.5, 1.18) = 0.5.
    const qreal scale = std::min(target.width() / size.width(), target.height() / size.height());
    // save and restore keep the translate, scale and render hints from leaking into the caller's
    // later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(target.center().x() - scale * size.width() / 2 + scale * (size.width() - boxWidth) / 2,
                      target.center().y() - scale * size.height() / 2);
    painter.scale(scale, scale);
    paintBox(painter, diagram);
    painter.restore();
}

QSizeF paperSize(Paper paper)
{
    // Any paper other than A4 is drawn at Letter size.
    const QPageSize page(paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter);
    return page.size(QPageSize::Point);
}

void paintChordSheetPage(QPainter& painter, const ChordSheet& sheet, int page)
{
    const QSizeF size = paperSize(sheet.paper);
    const std::vector<ChordDiagram> boxes = sheet.page(page);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintPageTitle(painter, sheet.title, page, sheet.pageCount(), size.width());
    const qreal top = kPageMargin + kTitleHeight;
    // The printable area below the title is split into a fixed grid, and box i fills column i %
    // kSheetColumns of row i / kSheetColumns. Each cell is inset 3 points on every side so
    // neighbouring boxes do not touch.
    const qreal cellWidth = (size.width() - 2 * kPageMargin) / kSheetColumns;
    const qreal cellHeight = (size.height() - top - kPageMargin) / kSheetRows;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int column = static_cast<int>(i) % kSheetColumns;
        const int row = static_cast<int>(i) / kSheetColumns;
        const QRectF cell(kPageMargin + column * cellWidth, top + row * cellHeight, cellWidth, cellHeight);
        paintChordBox(painter, boxes[i], cell.adjusted(3, 3, -3, -3));
    }
    painter.restore();
}

void paintBarSheetPage(QPainter& painter, const BarSheet& sheet, int page)
{
    const QSizeF size = paperSize(sheet.paper);
    const std::vector<BarSheetRow> rows = sheet.page(page);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintPageTitle(painter, sheet.title, page, sheet.pageCount(), size.width());
    const qreal top = kPageMargin + kTitleHeight;
    const qreal width = size.width() - 2 * kPageMargin;
    const qreal rowHeight = (size.height() - top - kPageMargin) / kBarSheetRows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const BarSheetRow& row = rows[r];
        const qreal rowTop = top + static_cast<qreal>(r) * rowHeight;
        painter.setPen(QPen(kInk, 0.8));
        for (const double x : row.barLines) {
            // Bar lines and cells are placed by fractions of the printable width: x 0.25 on a
            // 500-point width lands 125 points right of the margin.
            const qreal at = kPageMargin + x * width;
            painter.drawLine(QLineF(at, rowTop + 8, at, rowTop + rowHeight - 8));
        }
        for (const BarSheetCell& cell : row.cells) {
            const QRectF place(kPageMargin + cell.x * width, rowTop, cell.width * width, rowHeight);
            // A cell with a box draws only the box. Otherwise its text is bottom-aligned 12 points
            // below the row's middle, and any note wraps in root ink from 16 points below the
            // middle.
            if (cell.box) {
                paintChordBox(painter, *cell.box, place.adjusted(3, 3, -3, -3));
                continue;
            }
            painter.setPen(kInk);
            // The text shrinks in narrow cells to a quarter of the cell width, capped at 22
            // pixels.
            painter.setFont(font(std::min<qreal>(22, place.width() / 4), true));
            painter.drawText(place.adjusted(3, 0, -3, -place.height() / 2 + 12), Qt::AlignHCenter | Qt::AlignBottom,
                             toQString(cell.text));
            if (!cell.note.empty()) {
                painter.setPen(kRootInk);
                painter.setFont(font(std::min<qreal>(10, place.width() / 8)));
                painter.drawText(place.adjusted(3, place.height() / 2 + 16, -3, 0),
                                 Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, toQString(cell.note));
            }
        }
    }
    painter.restore();
}

Document chordSheetDocument(ChordSheet sheet)
{
    // The sheet is moved into a shared const copy that the paint callback captures, so the
    // returned Document can be copied and painted after this function returns.
    auto shared = std::make_shared<const ChordSheet>(std::move(sheet));
    Document document;
    document.pageSize = paperSize(shared->paper);
    document.pages = shared->pageCount();
    document.title = toQString(shared->title);
    document.paint = [shared](QPainter& painter, int page) { paintChordSheetPage(painter, *shared, page); };
    return document;
}

Document barSheetDocument(BarSheet sheet)
{
    auto shared = std::make_shared<const BarSheet>(std::move(sheet));
    Document document;
    document.pageSize = paperSize(shared->paper);
    document.pages = shared->pageCount();
    document.title = toQString(shared->title);
    document.paint = [shared](QPainter& painter, int page) { paintBarSheetPage(painter, *shared, page); };
    return document;
}

void paintScaleSheet(QPainter& painter, const ScaleSheet& sheet)
{
    const QSizeF size = paperSize(sheet.paper);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintTitle(painter, toQString(sheet.title), size.width());

    // The neck: the highest string at the top, frets left to right, an open-string column before
    // the nut when fret 0 is shown.
    const int strings = static_cast<int>(sheet.strings.size());
    const bool open = sheet.firstFret == 0;
    // For example, frets 0..12 give 12 spaces, because fret 0 uses the open column instead, and
    // frets 5..9 give 5 spaces.
    const int fretted = sheet.lastFret - std::max(sheet.firstFret, 1) + 1; // fret spaces drawn
    const qreal nameWidth = 28;
    const qreal openWidth = open ? 30 : 0;
    const qreal left = kPageMargin + nameWidth + openWidth;
    const qreal right = size.width() - kPageMargin;
    // When lastFret leaves no fretted space, the width is 0 instead of a division by zero.
    const qreal fretWidth = fretted > 0 ? (right - left) / fretted : 0;
    const qreal stringGap = 26;
    const qreal top = kPageMargin + kTitleHeight + 20;
    const qreal bottom = top + (strings - 1) * stringGap;
    // A dot stays inside its fret space, clear of the fret lines on either side, however many
    // frets the page holds.
    const qreal space = fretted > 0 ? fretWidth : openWidth;
    // A fret width of 40 gives a radius of min(11, 17) = 11, and a width of 20 gives 7, keeping 3
    // points clear of each fret line.
    const qreal dotRadius = std::min<qreal>(11, space / 2 - 3);
    const int firstSpace = std::max(sheet.firstFret, 1);
    // Fret 0 centres in the open column before the nut, and fret f centres in its space counted
    // from firstSpace: with firstSpace 5, fret 7 sits 2.5 fret widths right of left.
    const auto fretCentreX = [&](int fret) {
        return fret == 0 ? left - openWidth / 2 : left + (fret - firstSpace + 0.5) * fretWidth;
    };

    painter.setPen(QPen(kInk, 1));
    for (int s = 0; s < strings; ++s) {
        const qreal y = top + s * stringGap;
        painter.drawLine(QPointF(left, y), QPointF(right, y));
        painter.setFont(font(11, true));
        painter.drawText(QRectF(kPageMargin, y - 10, nameWidth - 6, 20), Qt::AlignRight | Qt::AlignVCenter,
                         toQString(sheet.strings[static_cast<std::size_t>(s)]));
    }
    for (int i = 0; i <= fretted; ++i) {
        const qreal x = left + i * fretWidth;
        // The first line is drawn thick only when the drawn spaces start at fret 1, which makes it
        // the nut.
        const bool nut = i == 0 && firstSpace == 1;
        painter.setPen(QPen(kInk, nut ? 4 : 1.2));
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
    painter.setPen(kInk);
    painter.setFont(font(10));
    for (int fret = sheet.firstFret; fret <= sheet.lastFret; ++fret)
        centredText(painter, {fretCentreX(fret), bottom + 18}, QString::number(fret));

    for (const ScaleSheetDot& dot : sheet.dots) {
        // dot.row counts strings from the top line, the same order the string names are drawn in.
        const QPointF at(fretCentreX(dot.fret), top + dot.row * stringGap);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot.root ? kRootInk : kInk);
        painter.drawEllipse(at, dotRadius, dotRadius);
        painter.setPen(Qt::white);
        // Two letters fit a smaller dot only smaller.
        const bool small = dot.label.size() > 2 || (dot.label.size() > 1 && dotRadius < 10);
        painter.setFont(font(small ? 8 : 10, true));
        centredText(painter, at, toQString(dot.label));
    }

    // The caption and then the formula table start 40 points below the lowest string, clear of the
    // fret numbers written 18 points below it.
    qreal y = bottom + 40;
    if (!sheet.caption.empty()) {
        painter.setPen(kInk);
        painter.setFont(font(11));
        painter.drawText(QRectF(kPageMargin, y, right - kPageMargin, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         toQString(sheet.caption));
        y += 26;
    }

    // The formula rows as a table: caption on the left, value on the right, ruled between rows.
    const qreal rowHeight = 24;
    const qreal captionWidth = 250;
    painter.setFont(font(11));
    // Each formula row is ruled above, and a final rule after the loop closes the table.
    for (const auto& [caption, value] : sheet.formula) {
        painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0.8));
        painter.drawLine(QPointF(kPageMargin, y), QPointF(right, y));
        painter.setPen(kInk);
        painter.drawText(QRectF(kPageMargin + 4, y, captionWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         toQString(caption));
        painter.drawText(QRectF(kPageMargin + captionWidth + 8, y, right - kPageMargin - captionWidth - 8, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, toQString(value));
        y += rowHeight;
    }
    painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0.8));
    painter.drawLine(QPointF(kPageMargin, y), QPointF(right, y));
    painter.restore();
}

} // namespace fretlore

namespace fretlore {

void paintPositionSheet(QPainter& painter, const PositionSheet& sheet)
{
    const QSizeF size = paperSize(sheet.paper);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintTitle(painter, toQString(sheet.title), size.width());

    const qreal width = size.width() - 2 * kPageMargin;
    qreal y = kPageMargin + kTitleHeight;
    painter.setPen(kInk);
    painter.setFont(font(10));
    const QRectF captionBox(kPageMargin, y, width, 40);
    QRectF used;
    // used receives the area the wrapped caption took, so the boxes start 14 points below it
    // however many lines it needed.
    painter.drawText(captionBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, toQString(sheet.caption), &used);
    y += used.height() + 14;

    // Three boxes across; each box as tall as the tallest of its row.
    constexpr int kAcross = 3;
    constexpr qreal kGap = 18;    // between strings
    constexpr qreal kRowGap = 20; // between frets
    constexpr qreal kRadius = 7.5;
    const qreal cell = width / kAcross;
    // Boxes are taken three at a time, and rows holds the tallest box of the group, which sets how
    // far y moves before the next group.
    for (std::size_t first = 0; first < sheet.boxes.size(); first += kAcross) {
        int rows = 0;
        for (std::size_t i = first; i < std::min(first + kAcross, sheet.boxes.size()); ++i)
            rows = std::max(rows, sheet.boxes[i].rows);
        for (std::size_t i = first; i < std::min(first + kAcross, sheet.boxes.size()); ++i) {
            const PositionBox& box = sheet.boxes[i];
            const qreal gridWidth = (box.strings - 1) * kGap;
            // Each grid is centred in its third of the width, and its caption is centred over the
            // same third.
            const qreal left = kPageMargin + static_cast<qreal>(i - first) * cell + (cell - gridWidth) / 2;
            const qreal top = y + 22 + kRowGap; // the caption, then the row above the top line
            painter.setPen(kInk);
            painter.setFont(font(9, true));
            painter.drawText(QRectF(left - cell / 2 + gridWidth / 2, y, cell, 16), Qt::AlignCenter,
                             toQString(box.caption));
            for (int s = 0; s < box.strings; ++s)
                painter.drawLine(QPointF(left + s * kGap, top), QPointF(left + s * kGap, top + box.rows * kRowGap));
            for (int r = 0; r <= box.rows; ++r) {
                painter.setPen(QPen(kInk, r == 0 && box.nut ? kNutWidth : 1));
                painter.drawLine(QPointF(left, top + r * kRowGap), QPointF(left + gridWidth, top + r * kRowGap));
            }
            painter.setPen(kInk);
            painter.setFont(font(9));
            // The label is skipped only for a box at the nut with no capo. With a nut and topFret
            // above 0 it reads "capo N", and without a nut it reads the fret below the top line,
            // so topFret 4 gives "5fr".
            if (!box.nut || box.topFret > 0)
                // Right-aligned clear of a dot on the lowest string, which reaches kRadius left of its line.
                painter.drawText(QRectF(left - kRadius - 50, top, 46, kRowGap), Qt::AlignRight | Qt::AlignVCenter,
                                 box.nut ? QStringLiteral("capo %1").arg(box.topFret)
                                         : QStringLiteral("%1fr").arg(box.topFret + 1));
            for (const PositionBoxDot& dot : box.dots) {
                // Row 0 centres half a row above the top line, the space the group's height
                // reserves for open-string rings.
                const QPointF at(left + dot.column * kGap, top + (dot.row - 0.5) * kRowGap);
                if (dot.row == 0) {
                    // An open string (or the capo's fret): a ring above the line.
                    painter.setPen(QPen(dot.root ? kRootInk : kInk, 1.5));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawEllipse(at, kRadius - 2, kRadius - 2);
                    continue;
                }
                painter.setPen(Qt::NoPen);
                painter.setBrush(dot.root ? kRootInk : kInk);
                painter.drawEllipse(at, kRadius, kRadius);
                QFont label = font(10, true);
                // Stretch dots are told apart by an underlined label.
                label.setUnderline(dot.stretch);
                painter.setFont(label);
                painter.setPen(Qt::white);
                centredText(painter, at, toQString(dot.label));
            }
        }
        // The advance is 22 points for the captions, rows + 1 row gaps (the extra one for the ring
        // row above the top line), then 28 points between groups.
        y += 22 + (rows + 1) * kRowGap + 28;
    }
    painter.restore();
}

} // namespace fretlore
