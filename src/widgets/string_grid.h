#pragma once
// An owner-drawn grid of text cells (the pages' "StringGrid" controls): fixed column widths, rows of
// a default or individual height, a current cell, a top row, and no scroll bars of its own (the
// pages pair it with a GaugeBar). The owner paints the cells and decides which cells may be
// selected: a press, a double-click or an arrow key asks selectCell first, and the current cell
// moves only when it agrees.

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace fretlore {

class StringGrid : public QWidget {
    Q_OBJECT

public:
    // Paints one cell; rect is in widget coordinates and already clipped to.
    using DrawCell = std::function<void(QPainter& painter, int column, int row, const QRect& rect)>;
    // Asked before a cell becomes the current one; false keeps the current cell where it is.
    using SelectCell = std::function<bool(int column, int row)>;

    explicit StringGrid(QWidget* parent = nullptr);

    void setColumnWidths(std::vector<int> widths);
    int columnCount() const { return static_cast<int>(columnWidths_.size()); }
    int columnWidth(int column) const;

    // Keeps the texts of the rows that remain; new rows are empty and of the default height.
    void setRowCount(int rows);
    int rowCount() const { return rowCount_; }
    void setDefaultRowHeight(int height);
    void setRowHeight(int row, int height);
    int rowHeight(int row) const;
    // Pixels between neighbouring cells, painted in the line colour.
    void setGridLineWidth(int width);
    void setGridLineColour(const QColor& colour);

    // Texts by (column, row); reading outside the grid gives an empty text, writing outside is ignored.
    void setCell(int column, int row, const QString& text);
    QString cell(int column, int row) const;
    void clearCells();

    // (-1, -1) while no cell is current.
    QPoint currentCell() const { return current_; }
    // Moves the current cell into view without asking selectCell (the program's own selection);
    // a cell outside the grid leaves no cell current.
    void setCurrentCell(int column, int row);
    // A user's selection: asks selectCell, then moves the current cell into view. True when it moved.
    bool selectCell(int column, int row);

    int topRow() const { return topRow_; }
    // Clamped to the rows that can scroll; emits topRowChanged when it moves.
    void setTopRow(int row);
    // Rows shown completely from the top row down.
    int visibleRowCount() const;
    // The largest top row that still fills the view.
    int maximumTopRow() const;

    // The cell's rectangle in widget coordinates (it may lie outside the widget); nullopt outside the grid.
    std::optional<QRect> cellRect(int column, int row) const;
    // The cell under a point of the widget; nullopt on grid lines, below the rows or right of the columns.
    std::optional<QPoint> cellAt(QPoint point) const;

    void setDrawCell(DrawCell draw)
    {
        draw_ = std::move(draw);
        update();
    }
    void setSelectCellHandler(SelectCell handler) { selectHandler_ = std::move(handler); }

    // What a screen reader says of a cell: by default its text, "empty" for none; an owner that paints
    // more than the text (a tick box) says so itself.
    using NameCell = std::function<QString(int column, int row)>;
    void setCellNamer(NameCell name) { namer_ = std::move(name); }
    QString cellName(int column, int row) const;
    // A cell's place in reading order, row by row: its index among the grid's accessible children.
    int cellIndex(int column, int row) const { return row * columnCount() + column; }

    QSize sizeHint() const override;

signals:
    void topRowChanged(int row);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void scrollIntoView(int row);
    // The current cell's text as the accessible description, told to a listener with the cell that
    // is now selected (and focused, while the grid has the focus).
    void announceCurrent();
    // Reached by Tab: the current cell (or the grid) is framed while the focus stays.
    bool keyboardFocus_ = false;
    int rowTop(int row) const; // relative to the top row's top

    std::vector<int> columnWidths_;
    int rowCount_ = 1;
    int defaultRowHeight_ = 16;
    std::vector<int> rowHeights_;
    std::vector<std::vector<QString>> cells_; // [row][column]
    int lineWidth_ = 0;
    QColor lineColour_ = Qt::black;
    QPoint current_{-1, -1};
    int topRow_ = 0;
    int wheelRest_ = 0;
    DrawCell draw_;
    SelectCell selectHandler_;
    NameCell namer_;
};

} // namespace fretlore
