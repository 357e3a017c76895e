/*
 * Implements an owner-drawn text grid: texts are kept row by row, rows are painted from the top
 * row down, column widths are fixed and a row without its own height takes the default one.
 * Painting, hit-testing and scrolling all walk the rows from topRow_, adding each row's height
 * plus the grid line width, so they agree on where a row lies. Mouse and key input go through
 * selectCell, which asks the owner's handler, scrolls the row into view and tells accessibility
 * listeners; setCurrentCell does the same without asking. The top row changes only through
 * setTopRow, which clamps it and emits topRowChanged.
 */
#include "widgets/string_grid.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace fretlore {

namespace {

// Rows moved per full wheel notch, that is per 120 units of angle delta.
constexpr int kWheelRows = 3;

} // namespace

StringGrid::StringGrid(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills its whole rectangle black before anything else, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab and a click both give the focus, which keyPressEvent and the keyboard frame need.
    setFocusPolicy(Qt::StrongFocus);
    // Widths come before the row count so that the first row is made with one text per column.
    setColumnWidths({64});
    setRowCount(1);
}

void StringGrid::setColumnWidths(std::vector<int> widths)
{
    columnWidths_ = std::move(widths);
    // Texts of the columns that remain are kept; added columns start empty.
    for (auto& row : cells_)
        row.resize(columnWidths_.size());
    update();
}

int StringGrid::columnWidth(int column) const { return columnWidths_.at(static_cast<std::size_t>(column)); }

void StringGrid::setRowCount(int rows)
{
    // A negative count leaves an empty grid.
    rowCount_ = std::max(rows, 0);
    // Rows are removed or added at the end; each added row has one empty text per column.
    cells_.resize(static_cast<std::size_t>(rowCount_), std::vector<QString>(columnWidths_.size()));
    // Zero marks a row without its own height; rowHeight then gives the default.
    rowHeights_.resize(static_cast<std::size_t>(rowCount_), 0);
    // A current cell in a removed row is dropped; its column is still valid because the columns
    // are unchanged.
    if (current_.y() >= rowCount_)
        current_ = {-1, -1};
    // Fewer rows can lower maximumTopRow, so the top row is clamped again.
    setTopRow(topRow_);
    update();
}

void StringGrid::setDefaultRowHeight(int height)
{
    defaultRowHeight_ = height;
    update();
}

void StringGrid::setRowHeight(int row, int height)
{
    if (row < 0 || row >= rowCount_)
        return;
    rowHeights_[static_cast<std::size_t>(row)] = height;
    update();
}

int StringGrid::rowHeight(int row) const
{
    // Rows outside the grid and rows whose height is zero or negative both get the default height.
    if (row < 0 || row >= rowCount_)
        return defaultRowHeight_;
    const int h = rowHeights_[static_cast<std::size_t>(row)];
    return h > 0 ? h : defaultRowHeight_;
}

void StringGrid::setGridLineWidth(int width)
{
    // A negative width becomes 0, and then paintEvent draws no lines at all.
    lineWidth_ = std::max(width, 0);
    update();
}

void StringGrid::setGridLineColour(const QColor& colour)
{
    lineColour_ = colour;
    update();
}

void StringGrid::setCell(int column, int row, const QString& text)
{
    if (row < 0 || row >= rowCount_ || column < 0 || column >= columnCount())
        return;
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    update();
}

QString StringGrid::cell(int column, int row) const
{
    if (row < 0 || row >= rowCount_ || column < 0 || column >= columnCount())
        return {};
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void StringGrid::clearCells()
{
    for (auto& row : cells_)
        std::fill(row.begin(), row.end(), QString());
    update();
}

void StringGrid::setCurrentCell(int column, int row)
{
    // Unlike selectCell there is no handler to ask, and the announcement goes out even when the
    // cell is cleared.
    if (row < 0 || row >= rowCount_ || column < 0 || column >= columnCount())
        current_ = {-1, -1};
    else {
        current_ = {column, row};
        scrollIntoView(row);
    }
    announceCurrent();
    update();
}

bool StringGrid::selectCell(int column, int row)
{
    if (row < 0 || row >= rowCount_ || column < 0 || column >= columnCount())
        return false;
    // A refusal returns before anything changes: no scroll, no announcement and no repaint.
    if (selectHandler_ && !selectHandler_(column, row))
        return false;
    current_ = {column, row};
    scrollIntoView(row);
    announceCurrent();
    update();
    return true;
}

void StringGrid::announceCurrent()
{
    // simplified() folds line breaks and runs of spaces so the description reads as a single line.
    const QString text = current_.y() < 0 ? QString() : cell(current_.x(), current_.y()).simplified();
    // Rows are counted from 1 for the listener: row 0 is announced as "row 1".
    setAccessibleDescription(current_.y() < 0 ? QStringLiteral("nothing chosen")
                                              : QStringLiteral("row %1: %2").arg(current_.y() + 1).arg(text));
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    // With no current cell there is no child to select or focus, so only the description change
    // goes out.
    if (current_.y() < 0)
        return;
    QAccessibleEvent selected(this, QAccessible::Selection);
    // For example, column 1 of row 2 in a three-column grid is child 7.
    selected.setChild(cellIndex(current_.x(), current_.y()));
    QAccessible::updateAccessibility(&selected);
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(cellIndex(current_.x(), current_.y()));
        QAccessible::updateAccessibility(&focus);
    }
}

QString StringGrid::cellName(int column, int row) const
{
    // An owner's namer replaces the text-based name completely, "empty" included.
    if (namer_)
        return namer_(column, row);
    const QString text = cell(column, row).simplified();
    return text.isEmpty() ? QStringLiteral("empty") : text;
}

void StringGrid::focusInEvent(QFocusEvent* event)
{
    // Only Tab and Backtab turn the frame on; focus taken by a click leaves it off.
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QWidget::focusInEvent(event);
    update();
}

void StringGrid::focusOutEvent(QFocusEvent* event)
{
    keyboardFocus_ = false;
    QWidget::focusOutEvent(event);
    update();
}

// Measured from the top row's top, with one grid line after each row. With rows of 16 pixels,
// 1-pixel lines and top row 2, row 4 starts at 34 and row 0 at -34.
int StringGrid::rowTop(int row) const
{
    int y = 0;
    if (row >= topRow_) {
        for (int r = topRow_; r < row; ++r)
            y += rowHeight(r) + lineWidth_;
    } else {
        for (int r = row; r < topRow_; ++r)
            y -= rowHeight(r) + lineWidth_;
    }
    return y;
}

void StringGrid::setTopRow(int row)
{
    // Clamping comes before the comparison, so a request that clamps to the present top row emits
    // nothing.
    row = std::clamp(row, 0, maximumTopRow());
    if (row == topRow_)
        return;
    topRow_ = row;
    update();
    emit topRowChanged(topRow_);
}

// A row counts only when its whole height fits; the grid line under it need not fit. With height
// 50, rows of 16 and 1-pixel lines, the bottoms are 16, 33 and 50, so three rows count.
int StringGrid::visibleRowCount() const
{
    int count = 0;
    int bottom = 0;
    for (int r = topRow_; r < rowCount_; ++r) {
        bottom += rowHeight(r);
        if (bottom > height())
            break;
        ++count;
        bottom += lineWidth_;
    }
    return count;
}

// Packs rows upward from the last one, with a line between neighbours, until the next would not
// fit. With ten rows of 16, 1-pixel lines and height 50, 16, 33 and 50 fit and 67 does not, giving
// 7.
int StringGrid::maximumTopRow() const
{
    int used = 0;
    int top = rowCount_;
    while (top > 0) {
        const int next = used + rowHeight(top - 1) + (used > 0 ? lineWidth_ : 0);
        if (next > height())
            break;
        used = next;
        --top;
    }
    // When even the last row is taller than the widget the loop leaves top at rowCount_, and the
    // minimum brings it back to the last row; an empty grid gives 0.
    return std::min(top, std::max(rowCount_ - 1, 0));
}

void StringGrid::scrollIntoView(int row)
{
    // A row above the view becomes the top row.
    if (row < topRow_) {
        setTopRow(row);
        return;
    }
    // Scrolls one row at a time until the row is fully shown or the top row can go no further;
    // each pass raises topRow_, so the loop ends.
    while (row >= topRow_ + visibleRowCount() && topRow_ < maximumTopRow())
        setTopRow(topRow_ + 1);
}

std::optional<QRect> StringGrid::cellRect(int column, int row) const
{
    if (row < 0 || row >= rowCount_ || column < 0 || column >= columnCount())
        return std::nullopt;
    int x = 0;
    // The left edge sums the widths of the columns before it, each with the line that follows it.
    for (int c = 0; c < column; ++c)
        x += columnWidths_[static_cast<std::size_t>(c)] + lineWidth_;
    // Rows above the top row get a negative top, and rows far below one beyond the widget's
    // height.
    return QRect(x, rowTop(row), columnWidth(column), rowHeight(row));
}

std::optional<QPoint> StringGrid::cellAt(QPoint point) const
{
    int column = -1;
    int x = 0;
    for (int c = 0; c < columnCount(); ++c) {
        const int w = columnWidths_[static_cast<std::size_t>(c)];
        // A point on a vertical grid line falls in neither column's range, so it hits no cell.
        if (point.x() >= x && point.x() < x + w) {
            column = c;
            break;
        }
        x += w + lineWidth_;
    }
    if (column < 0 || point.y() < 0)
        return std::nullopt;
    int y = 0;
    for (int r = topRow_; r < rowCount_; ++r) {
        const int h = rowHeight(r);
        if (point.y() >= y && point.y() < y + h)
            return QPoint(column, r);
        y += h + lineWidth_;
        // Stops once past the bottom edge, so rows below the widget are never hit.
        if (y > height())
            break;
    }
    return std::nullopt;
}

QSize StringGrid::sizeHint() const
{
    int w = 0;
    for (int c : columnWidths_)
        w += c + lineWidth_;
    // The width includes one line after each column; the height leaves room for eight default
    // rows.
    return {w, 8 * (defaultRowHeight_ + lineWidth_)};
}

void StringGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Below the last row and right of the last column the grid shows its black background.
    p.fillRect(rect(), Qt::black);
    int y = 0;
    // Stops at the first row whose top is at or below the bottom edge.
    for (int r = topRow_; r < rowCount_ && y < height(); ++r) {
        const int h = rowHeight(r);
        int x = 0;
        for (int c = 0; c < columnCount(); ++c) {
            const int w = columnWidths_[static_cast<std::size_t>(c)];
            const QRect cellArea(x, y, w, h);
            if (lineWidth_ > 0) {
                // The vertical line runs one line width below the cell so that the crossing with
                // the horizontal line is filled as well.
                p.fillRect(QRect(x + w, y, lineWidth_, h + lineWidth_), lineColour_);
                p.fillRect(QRect(x, y + h, w, lineWidth_), lineColour_);
            }
            p.save();
            // The clip keeps the owner's drawing off the grid lines and the neighbouring cells.
            p.setClipRect(cellArea);
            // The owner paints the whole cell, its background included; without one the text is
            // white on black, inset 2 pixels on the left.
            if (draw_) {
                draw_(p, c, r, cellArea);
            } else {
                p.fillRect(cellArea, Qt::black);
                p.setPen(Qt::white);
                p.drawText(cellArea.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, cell(c, r));
            }
            p.restore();
            x += w + lineWidth_;
        }
        y += h + lineWidth_;
    }
    // The frame is drawn round the current cell, or round the whole widget when no cell is
    // current; the 1-pixel inset keeps the 2-pixel pen inside that area.
    if (keyboardFocus_ && hasFocus()) {
        const auto area = current_.y() >= 0 ? cellRect(current_.x(), current_.y()) : std::nullopt;
        p.setPen(QPen(QColor(255, 200, 106), 2));
        p.drawRect(QRectF(area.value_or(rect())).adjusted(1, 1, -1, -1));
    }
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A click on a grid line or on the empty area selects nothing, but the event is still
        // accepted.
        if (const auto at = cellAt(event->position().toPoint()))
            selectCell(at->x(), at->y());
    }
    event->accept();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The press before it has usually selected the cell already.
    const auto at = cellAt(event->position().toPoint());
    // Selecting only when the cell differs avoids asking the handler and announcing a second time;
    // doubleClicked is emitted even when the click missed every cell or the handler refused.
    if (at && *at != current_)
        selectCell(at->x(), at->y());
    emit doubleClicked();
    event->accept();
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    // With no current cell the keys count from (0, 0), and Down then goes to row 0 rather than row
    // 1.
    const int column = std::max(current_.x(), 0);
    const int row = std::max(current_.y(), 0);
    // A page is one less than the rows in view, so one row stays visible across the jump, and
    // never less than 1.
    const int page = std::max(visibleRowCount() - 1, 1);
    switch (event->key()) {
    case Qt::Key_Up:
        // A move off the grid, such as Up on row 0, is refused by selectCell; the key is still
        // accepted.
        selectCell(column, row - 1);
        break;
    case Qt::Key_Down:
        selectCell(column, current_.y() < 0 ? 0 : row + 1);
        break;
    case Qt::Key_Left:
        selectCell(column - 1, row);
        break;
    case Qt::Key_Right:
        selectCell(column + 1, row);
        break;
    case Qt::Key_PageUp:
        // PageUp and PageDown clamp to the first and last rows, so near an end they land there
        // instead of being refused.
        selectCell(column, std::max(row - page, 0));
        break;
    case Qt::Key_PageDown:
        selectCell(column, std::min(row + page, rowCount_ - 1));
        break;
    case Qt::Key_Home:
        selectCell(column, 0);
        break;
    case Qt::Key_End:
        selectCell(column, rowCount_ - 1);
        break;
    default:
        // Other keys go on to QWidget, so Tab and the window's shortcuts still work.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void StringGrid::wheelEvent(QWheelEvent* event)
{
    // Partial deltas from fine-grained wheels and touchpads add up until they reach a notch of
    // 120. Three events of 40 make one notch on the third, which scrolls up 3 rows; the integer
    // division keeps the remainder's sign.
    wheelRest_ += event->angleDelta().y();
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    if (notches != 0)
        setTopRow(topRow_ - notches * kWheelRows);
    event->accept();
}

// A new height changes maximumTopRow, so the top row is clamped again.
void StringGrid::resizeEvent(QResizeEvent*) { setTopRow(topRow_); }

} // namespace fretlore
