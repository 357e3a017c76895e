/*
 * Shows a table whose first row stays fixed above rows that scroll up and down, while both slide
 * sideways together by whole columns. It does this with two StringGrids placed inside a viewport
 * widget that sits one frame pixel inside this one: `header_` holds table row 0, and `body_` holds
 * table rows 1 and up as its rows 0 and up. Every public method and signal uses table rows and
 * shifts by one at the `body_` boundary. `layoutGrids` places both grids at the same negative x,
 * and the viewport clips them. An event filter on both grids reports presses and turns sideways
 * wheel movement into column steps.
 */
#include "finders/qt/scale_chords_grid.h"

#include "widgets/string_grid.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace fretlore {

namespace {

// Width of the border between this widget's edge and the viewport; `resizeEvent` and `cellRect`
// both offset by it.
constexpr int kFrame = 1;
const QColor kFrameColour(0x3a, 0x36, 0x32);

} // namespace

ScaleChordsGrid::ScaleChordsGrid(QWidget* parent)
    : QWidget(parent), viewport_(new QWidget(this)), header_(new StringGrid(viewport_)),
      body_(new StringGrid(viewport_))
{
    setObjectName(QStringLiteral("scaleChordsGrid"));
    // `paintEvent` fills the whole rectangle black, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Keyboard focus given to the grid goes to the chord rows, since the header takes no focus.
    setFocusProxy(body_);
    header_->setObjectName(QStringLiteral("scaleChordsGridHeader"));
    body_->setObjectName(QStringLiteral("scaleChordsGridBody"));
    header_->setAccessibleName(QStringLiteral("Scale notes"));
    body_->setAccessibleName(QStringLiteral("Chords of the scale"));

    header_->setFocusPolicy(Qt::NoFocus);
    header_->setDefaultRowHeight(kRowHeight);
    header_->setRowCount(1);
    // Returning false refuses every selection in the header row.
    header_->setSelectCellHandler([](int, int) { return false; });
    // The header always paints as table row 0 and never as the current cell.
    header_->setDrawCell([this](QPainter& p, int column, int, const QRect& rect) {
        if (draw_)
            draw_(p, column, 0, rect, false);
    });

    body_->setDefaultRowHeight(kRowHeight);
    body_->setRowCount(0);
    body_->setDrawCell([this](QPainter& p, int column, int row, const QRect& rect) {
        if (draw_)
            draw_(p, column, row + 1, rect, body_->currentCell() == QPoint(column, row));
    });
    // Accepting a selection first brings its column into the sideways view, then reports the cell
    // in table rows.
    body_->setSelectCellHandler([this](int column, int row) {
        scrollColumnIntoView(column);
        emit cellSelected(column, row + 1);
        return true;
    });
    // Vertical scrolling in the body is reported through the same signal that `setLeftColumn`
    // emits, so one listener covers both directions.
    connect(body_, &StringGrid::topRowChanged, this, &ScaleChordsGrid::topLeftChanged);
    connect(body_, &StringGrid::doubleClicked, this, &ScaleChordsGrid::doubleClicked);

    // Both grids are filtered so that presses and wheel movement reach `eventFilter` before the
    // grids handle them.
    header_->installEventFilter(this);
    body_->installEventFilter(this);
    // Starts with the header row alone and no columns.
    setSize(0, 1);
    // 17 rows plus both frame pixels give 17 * 16 + 2 = 274 pixels; the width is 8 * 73 + 2 = 586.
    resize(kWidth, kRowHeight * 17 + 2 * kFrame);
}

void ScaleChordsGrid::setSize(int columns, int rows)
{
    // A negative column count is treated as zero.
    columns_ = std::max(columns, 0);
    const std::vector<int> widths(static_cast<std::size_t>(columns_), kColumnWidth);
    // Read before the grids are resized so that the old position can be clamped below. For
    // example, body cell (5, 10) after `setSize(4, 6)` becomes (3, 4).
    const QPoint current = body_->currentCell();
    header_->setColumnWidths(widths);
    body_->setColumnWidths(widths);
    // `rows` counts the header, so 0 or 1 table rows leave the body empty.
    body_->setRowCount(std::max(rows - 1, 0));
    // The current cell stays, moved inside the grid when the grid shrank under it.
    if (current.x() >= 0 && current.y() >= 0 && columns_ > 0 && body_->rowCount() > 0)
        body_->setCurrentCell(std::min(current.x(), columns_ - 1), std::min(current.y(), body_->rowCount() - 1));
    else
        body_->setCurrentCell(-1, -1);
    // Laying out again also re-clamps `left_` against the new column count.
    layoutGrids();
}

// The extra row is the header.
int ScaleChordsGrid::rowCount() const { return body_->rowCount() + 1; }

void ScaleChordsGrid::setCell(int column, int row, const QString& text)
{
    // Row 0 goes to the header grid; every other row moves up one into the body grid.
    if (row == 0)
        header_->setCell(column, 0, text);
    else
        body_->setCell(column, row - 1, text);
}

QString ScaleChordsGrid::cell(int column, int row) const
{
    return row == 0 ? header_->cell(column, 0) : body_->cell(column, row - 1);
}

void ScaleChordsGrid::setDrawCell(DrawCell draw)
{
    draw_ = std::move(draw);
    // Repaints at once so that the new painter is used for every cell.
    repaintCells();
}

void ScaleChordsGrid::repaintCells()
{
    header_->update();
    body_->update();
}

QPoint ScaleChordsGrid::currentCell() const
{
    const QPoint current = body_->currentCell();
    // A negative row (no current cell) is returned unshifted, so (-1, -1) stays (-1, -1).
    return current.y() < 0 ? current : QPoint(current.x(), current.y() + 1);
}

bool ScaleChordsGrid::selectCell(int column, int row)
{
    // Row 0, the header, and negative rows are refused.
    if (row < 1)
        return false;
    return body_->selectCell(column, row - 1);
}

// The three row methods below convert between body rows and table rows by one in each direction.
int ScaleChordsGrid::topRow() const { return body_->topRow() + 1; }

void ScaleChordsGrid::setTopRow(int row) { body_->setTopRow(row - 1); }

int ScaleChordsGrid::maximumTopRow() const { return body_->maximumTopRow() + 1; }

// Counts chord rows only; the header is not included.
int ScaleChordsGrid::visibleRowCount() const { return body_->visibleRowCount(); }

// Only whole columns count as fitting. A 584-pixel viewport holds 584 / 73 = 8 columns, so 12
// columns give a maximum of 4.
int ScaleChordsGrid::maximumLeftColumn() const { return std::max(0, columns_ - viewport_->width() / kColumnWidth); }

void ScaleChordsGrid::setLeftColumn(int column)
{
    // An unchanged column returns early, so `topLeftChanged` is emitted only on a real move.
    column = std::clamp(column, 0, maximumLeftColumn());
    if (column == left_)
        return;
    left_ = column;
    layoutGrids();
    emit topLeftChanged();
}

void ScaleChordsGrid::scrollColumnIntoView(int column)
{
    // At least one column counts as shown, even when the viewport is narrower than a column. For
    // example, with left 0 and 8 shown, column 10 makes left 3, which shows columns 3 to 10.
    const int shown = std::max(1, viewport_->width() / kColumnWidth);
    if (column < left_)
        setLeftColumn(column);
    else if (column >= left_ + shown)
        setLeftColumn(column - shown + 1);
}

std::optional<QRect> ScaleChordsGrid::cellRect(int column, int row) const
{
    // Columns scrolled off to the left and cells outside the table are not in view.
    if (column < left_ || column >= columns_ || row < 0 || row >= rowCount())
        return std::nullopt;
    const int x = kFrame + (column - left_) * kColumnWidth;
    // Columns past the viewport's right edge are dropped. A column that is partly shown still gets
    // its full width.
    if (x >= kFrame + viewport_->width())
        return std::nullopt;
    if (row == 0)
        return QRect(x, kFrame, kColumnWidth, kRowHeight);
    // The body reports its own rectangle; a row scrolled above the body (negative y) or below its
    // height counts as out of view.
    const auto inBody = body_->cellRect(column, row - 1);
    if (!inBody || inBody->y() < 0 || inBody->y() >= body_->height())
        return std::nullopt;
    // Moved down past the frame and the header row into this widget's coordinates.
    return QRect(x, kFrame + kRowHeight + inBody->y(), kColumnWidth, inBody->height());
}

void ScaleChordsGrid::layoutGrids()
{
    // Clamped again because the viewport width or the column count may have changed since `left_`
    // was set.
    left_ = std::clamp(left_, 0, maximumLeftColumn());
    // The grids are never narrower than the viewport, so a table with few columns still fills it.
    const int width = std::max(viewport_->width(), columns_ * kColumnWidth);
    // The grids shift left by the scrolled columns, and the viewport hides what lies left of its
    // edge.
    const int x = -left_ * kColumnWidth;
    header_->setGeometry(x, 0, width, kRowHeight);
    // The body takes the viewport height left below the header row; a viewport shorter than one
    // row gives it zero height.
    body_->setGeometry(x, kRowHeight, width, std::max(viewport_->height() - kRowHeight, 0));
}

bool ScaleChordsGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Events for any other watched object pass through untouched.
    if (watched != header_ && watched != body_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Returning false lets the grid go on to handle the press or double click as usual.
        emit mousePressed(static_cast<QMouseEvent*>(event)->button());
        return false;
    case QEvent::Wheel: {
        // Sideways wheels and Shift with the wheel move the columns; the rows are the grid's own.
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A horizontal wheel delta wins; without one, Shift turns the vertical delta into a
        // sideways one.
        const int sideways = delta.x() != 0 ? delta.x() : (wheel->modifiers() & Qt::ShiftModifier ? delta.y() : 0);
        if (sideways == 0) {
            // Over the header the wheel scrolls the chords below it.
            if (watched == header_)
                QCoreApplication::sendEvent(body_, event);
            // The header consumes its forwarded wheel event, while the body returns false and
            // scrolls its rows itself.
            return watched == header_;
        }
        // A delta of 120 or more moves one column per full 120 units, so -240 moves two columns
        // right; a smaller delta moves one column. A positive delta moves left.
        if (sideways <= -120 || sideways >= 120)
            setLeftColumn(left_ - sideways / 120);
        else
            setLeftColumn(left_ + (sideways > 0 ? -1 : 1));
        // Consumed so that a sideways scroll does not also scroll the rows.
        return true;
    }
    default:
        return false;
    }
}

void ScaleChordsGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(kFrameColour);
    // Shrinking the rectangle by one pixel keeps the one-pixel frame line inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ScaleChordsGrid::resizeEvent(QResizeEvent*)
{
    // The viewport is inset by the frame on every side; laying out follows because its width sets
    // the maximum left column.
    viewport_->setGeometry(rect().adjusted(kFrame, kFrame, -kFrame, -kFrame));
    layoutGrids();
}

} // namespace fretlore
