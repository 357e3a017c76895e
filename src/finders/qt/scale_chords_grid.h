#pragma once
// The grid of the Scale to Chords table ("scaleChordsGrid"): a header row of scale notes that stays
// in place over rows of chords that scroll up and down, both sliding sideways together, one column
// of 75 pixels per scale note with eight in view. Built from two of the pages' string grids inside
// a clipping viewport. Cells are addressed as the table counts them: row 0 is the header.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace fretlore {

class StringGrid;

class ScaleChordsGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 73;
    static constexpr int kRowHeight = 16;
    static constexpr int kVisibleColumns = 8;
    static constexpr int kWidth = kVisibleColumns * kColumnWidth + 2;

    // Paints one cell; `current` marks the grid's current cell.
    using DrawCell = std::function<void(QPainter& painter, int column, int row, const QRect& rect, bool current)>;

    explicit ScaleChordsGrid(QWidget* parent = nullptr);

    // Rows including the header. Texts of remaining cells stay; the current cell stays where it was
    // as far as the new size allows.
    void setSize(int columns, int rows);
    int columnCount() const { return columns_; }
    int rowCount() const;

    void setCell(int column, int row, const QString& text);
    QString cell(int column, int row) const;
    void setDrawCell(DrawCell draw);
    // Paints every cell again, after something the cell painter reads has changed.
    void repaintCells();

    // In table coordinates; (-1, -1) before any cell was chosen.
    QPoint currentCell() const;
    // A user's choice of a chord cell, as a click makes it: reports cellSelected and moves the
    // current cell into view. The header cannot be chosen.
    bool selectCell(int column, int row);

    // The first chord row in view (1 at the top) and the largest it can be.
    int topRow() const;
    void setTopRow(int row);
    int maximumTopRow() const;
    int visibleRowCount() const;
    // The first column in view and the largest it can be.
    int leftColumn() const { return left_; }
    void setLeftColumn(int column);
    int maximumLeftColumn() const;

    // A cell's rectangle in this widget's coordinates; nullopt when it is not in view.
    std::optional<QRect> cellRect(int column, int row) const;

    StringGrid* headerGrid() const { return header_; }
    StringGrid* bodyGrid() const { return body_; }

signals:
    void cellSelected(int column, int row);
    void topLeftChanged();
    // Any press in the table, before it selects anything.
    void mousePressed(Qt::MouseButton button);
    void doubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutGrids();
    void scrollColumnIntoView(int column);

    QWidget* viewport_;
    StringGrid* header_;
    StringGrid* body_;
    DrawCell draw_;
    int columns_ = 0;
    int left_ = 0;
};

} // namespace fretlore
