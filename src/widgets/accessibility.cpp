/*
 * Gives screen readers interfaces for two painted widgets through a factory that Qt asks about
 * each object. A StringGrid gets a table interface. Its children are cell objects made on demand,
 * registered with Qt, cached by cell index and deleted with the table. A GaugeBar gets a widget
 * interface with a value interface over its position, minimum and maximum. Cells and table read
 * everything from the grid when asked, so nothing they report goes stale between queries.
 */
#include "widgets/accessibility.h"

#include "widgets/gauge_bar.h"
#include "widgets/string_grid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>
#include <mutex>

namespace fretlore {

namespace {

class GridAccessible;

// One cell of a grid. Cells are made when a reader asks for them and live as long as the grid's
// interface; a cell whose row has gone is no longer valid.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCell(StringGrid* grid, int column, int row) : grid_(grid), column_(column), row_(row) {}

    // A cell becomes invalid once its grid is deleted (the QPointer turns null) or the grid
    // shrinks below its column or row; every query below checks this first and then answers empty.
    bool isValid() const override { return grid_ && column_ < grid_->columnCount() && row_ < grid_->rowCount(); }
    QObject* object() const override { return nullptr; }
    // A cell has no QObject of its own, so its parent is the interface Qt keeps for the grid
    // widget.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Only the Name text is answered, taken from the grid's cellName; all other kinds are empty.
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return grid_->cellName(column_, row_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const auto area = grid_->cellRect(column_, row_);
        // cellRect gives widget coordinates, or nothing for a cell without an area; the reader
        // gets screen coordinates, or an empty rectangle.
        return area ? QRect(grid_->mapToGlobal(area->topLeft()), area->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        // Selectable and focusable are set even for an invalid cell; the other flags need a live
        // grid.
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        if (!isValid())
            return s;
        const bool current = grid_->currentCell() == QPoint(column_, row_);
        s.selected = current;
        // Being the current cell makes a cell selected, but focused only while the grid itself
        // holds the focus.
        s.focused = current && grid_->hasFocus();
        const auto area = grid_->cellRect(column_, row_);
        // A cell with no area, or one lying outside the grid's visible rectangle, is reported as
        // both invisible and offscreen.
        s.invisible = !area || !grid_->rect().intersects(*area);
        s.offscreen = s.invisible;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return isValid() && grid_->currentCell() == QPoint(column_, row_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<StringGrid> grid_;
    int column_;
    int row_;
};

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(StringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridAccessible() override
    {
        for (const auto& [index, id] : cells_)
            QAccessible::deleteAccessibleInterface(id);
    }

    StringGrid* grid() const { return static_cast<StringGrid*>(widget()); }

    // Children are counted row by row: with 6 columns, child 14 is row 14 / 6 = 2, column 14 % 6 =
    // 2.
    int childCount() const override { return grid()->rowCount() * grid()->columnCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int columns = grid()->columnCount();
        // The zero-column check keeps the division and remainder below from dividing by zero on an
        // empty grid.
        if (index < 0 || index >= childCount() || columns == 0)
            return nullptr;
        return cellAt(index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // tableCellInterface is not const, hence the cast; an interface that is not a cell, or
        // belongs to another table, gets -1.
        auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        if (!cell || cell->table() != this)
            return -1;
        return grid()->cellIndex(cell->columnIndex(), cell->rowIndex());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates. The grid's cellAt answers with x as the column
        // and y as the row, so the arguments are swapped here.
        const auto at = grid()->cellAt(grid()->mapFromGlobal(QPoint(x, y)));
        return at ? cellAt(at->y(), at->x()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QPoint current = grid()->currentCell();
        // A negative row in currentCell means no cell is current, and then there is no focused
        // child.
        return grid()->hasFocus() && current.y() >= 0 ? cellAt(current.y(), current.x()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // The cache stores Qt ids rather than pointers, so a cell interface that Qt has already
    // deleted is noticed when its id no longer resolves.
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= grid()->rowCount() || column < 0 || column >= grid()->columnCount())
            return nullptr;
        const int index = grid()->cellIndex(column, row);
        auto found = cells_.find(index);
        if (found != cells_.end()) {
            // A cached cell is reused only while it still exists and reports the same row and
            // column. When the column count changes, an index can name another cell; the old
            // interface is then deleted and replaced.
            if (QAccessibleInterface* cell = QAccessible::accessibleInterface(found->second);
                cell && cell->tableCellInterface()->rowIndex() == row &&
                cell->tableCellInterface()->columnIndex() == column)
                return cell;
            QAccessible::deleteAccessibleInterface(found->second);
            cells_.erase(found);
        }
        QAccessibleInterface* cell = new GridCell(grid(), column, row);
        cells_.emplace(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    // At most one cell, the current one, is ever selected; rows and columns are never reported as
    // selected.
    int selectedCellCount() const override { return grid()->currentCell().y() >= 0 ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        const QPoint current = grid()->currentCell();
        if (current.y() < 0)
            return {};
        return {cellAt(current.y(), current.x())};
    }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->columnCount(); }
    int rowCount() const override { return grid()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Model changes need no handling: cellAt checks every cached cell each time it is looked up.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Child index to the registered cell; a cell whose grid changed its columns is made anew.
    mutable std::map<int, QAccessible::Id> cells_;
};

class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    // The bar is presented with the scroll-bar role, and its value interface is made reachable
    // through interface_cast below.
    explicit GaugeAccessible(GaugeBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    GaugeBar* bar() const { return static_cast<GaugeBar*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // The Value text is the position in decimal digits; every other text comes from the
        // widget.
        if (t == QAccessible::Value)
            return QString::number(bar()->position());
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return bar()->position(); }
    // A value that does not convert to a number becomes 0 through toInt before reaching the bar.
    void setCurrentValue(const QVariant& value) override { bar()->setPosition(value.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }
};

// The class name is ignored and the object's type decides; any other object gets null, which
// leaves it to Qt's other factories.
QAccessibleInterface* paintedControl(const QString&, QObject* object)
{
    if (auto* grid = qobject_cast<StringGrid*>(object))
        return new GridAccessible(grid);
    if (auto* bar = qobject_cast<GaugeBar*>(object))
        return new GaugeAccessible(bar);
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    // Repeated calls, from any thread, install the factory only once.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(paintedControl); });
}

} // namespace fretlore
