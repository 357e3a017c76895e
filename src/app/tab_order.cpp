/*
 * Builds the main window's Tab chain. tabStops gathers a part's Tab-focusable widgets and drops
 * those nested inside another stop, spin box or combo box. It then orders the rest into rows by
 * their top edge and each row by its left edge. orderTabs concatenates the parts in a fixed order
 * and links each neighbouring pair with setTabOrder.
 */
#include "app/tab_order.h"

#include "app/main_window.h"

#include <QAbstractSpinBox>
#include <QComboBox>

#include <algorithm>

namespace fretlore {

namespace {

// Tops closer than this read as one row.
constexpr int kRowTolerance = 8;

// Only the focus policy is tested, not visibility, so hidden widgets are stops too.
bool isStop(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

} // namespace

std::vector<QWidget*> tabStops(QWidget* part)
{
    struct Stop {
        QWidget* widget;
        QPoint at;
    };
    std::vector<Stop> stops;
    for (QWidget* w : part->findChildren<QWidget*>()) {
        if (!isStop(w))
            continue;
        // Inside another stop (a spin box's line edit, a list inside a control): its control stands for it.
        bool inner = false;
        // Walks the ancestors up to, but not including, part itself.
        for (QWidget* up = w->parentWidget(); up && up != part; up = up->parentWidget())
            if (isStop(up) || qobject_cast<QAbstractSpinBox*>(up) || qobject_cast<QComboBox*>(up))
                inner = true;
        if (!inner)
            stops.push_back({w, w->mapTo(part, QPoint(0, 0))});
    }
    std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.at.y() < b.at.y(); });
    // Rows by their first top, each read left to right.
    auto row = stops.begin();
    while (row != stops.end()) {
        const int top = row->at.y();
        // A row holds the stops whose top lies less than kRowTolerance below the row's first top:
        // tops 0, 5, 9, 12 make rows {0, 5} and {9, 12}.
        const auto end =
            std::find_if(row, stops.end(), [top](const Stop& s) { return s.at.y() - top >= kRowTolerance; });
        // Stable, so stops with the same left edge keep their top-to-bottom order.
        std::stable_sort(row, end, [](const Stop& a, const Stop& b) { return a.at.x() < b.at.x(); });
        row = end;
    }
    std::vector<QWidget*> widgets;
    for (const Stop& stop : stops)
        widgets.push_back(stop.widget);
    return widgets;
}

void orderTabs(MainWindow& window)
{
    std::vector<QWidget*> chain;
    const auto add = [&chain](QWidget* part) {
        // A part the window lacks is skipped.
        if (!part)
            return;
        const std::vector<QWidget*> stops = tabStops(part);
        chain.insert(chain.end(), stops.begin(), stops.end());
    };
    add(window.findChild<QWidget*>(QStringLiteral("pageBar")));
    for (int sheet = 0; sheet < kSheetCount; ++sheet)
        add(window.sheet(static_cast<Sheet>(sheet)));
    // The neck itself is the stop; its children are not searched.
    if (QWidget* neck = window.fretboardArea(); neck && isStop(neck))
        chain.push_back(neck);
    add(window.findChild<QWidget*>(QStringLiteral("rootBar")));
    add(window.findChild<QWidget*>(QStringLiteral("titleBar")));
    // Each widget is linked to the one after it; a chain of one or no widgets sets nothing.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace fretlore
