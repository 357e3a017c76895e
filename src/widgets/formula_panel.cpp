#include "widgets/formula_panel.h"

#include "art/frame_art.h"

#include <QPainter>

namespace fretlore {

const QColor FormulaPanel::kTitleBackground(0x7f, 0x03, 0x03);
const QColor FormulaPanel::kTextColour(0xe2, 0xe2, 0xe2);

FormulaPanel::FormulaPanel(QWidget* parent) : StringGrid(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setColumnWidths({kWidth});
    setRowCount(8);
    for (int row = 0; row < 8; ++row)
        setRowHeight(row, row % 2 == 0 ? kTitleRowHeight : kValueRowHeight);
    resize(kWidth, kHeight);

    const QFont font = art::uiFont(10);
    setFont(font);
    QFont valueFont = font;
    valueFont.setPixelSize(12);
    valueFont.setWeight(QFont::DemiBold);

    setDrawCell([this, font, valueFont](QPainter& p, int column, int row, const QRect& rect) {
        const bool title = row % 2 == 0;
        p.fillRect(rect, title ? kTitleBackground : QColor(Qt::black));
        p.setPen(kTextColour);
        p.setFont(title ? font : valueFont);
        p.drawText(rect.adjusted(0, title ? 0 : 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, cell(column, row));
    });
    setSelectCellHandler([](int, int) { return false; });
}

void FormulaPanel::setRows(const FormulaPanelRows& rows)
{
    for (int row = 0; row < 8; ++row)
        setCell(0, row, QString::fromStdString(rows[static_cast<std::size_t>(row)]));
}

} // namespace fretlore
