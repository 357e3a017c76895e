#include "widgets/formula_panel.h"

#include "art/frame_art.h"

#include <QFontMetrics>
#include <QPainter>

namespace fretlore {

namespace {

// The font at its full size when the text fits the width; otherwise narrowed, then smaller, until
// it fits: a long caption such as "Formula in degrees of #F Chromatic scale" is never cut off.
QFont fittingFont(const QFont& full, const QString& text, int width)
{
    QFont font = full;
    for (int pixels = full.pixelSize(); pixels >= full.pixelSize() - 2; --pixels) {
        font.setPixelSize(pixels);
        for (const int stretch : {100, 94, 88}) {
            font.setStretch(stretch);
            if (QFontMetrics(font).horizontalAdvance(text) <= width)
                return font;
        }
    }
    return font;
}

} // namespace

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
        const QString text = cell(column, row);
        p.setFont(fittingFont(title ? font : valueFont, text, rect.width() - 1));
        p.drawText(rect.adjusted(0, title ? 0 : 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    });
    setSelectCellHandler([](int, int) { return false; });
}

void FormulaPanel::setRows(const FormulaPanelRows& rows)
{
    for (int row = 0; row < 8; ++row)
        setCell(0, row, QString::fromStdString(rows[static_cast<std::size_t>(row)]));
}

} // namespace fretlore
