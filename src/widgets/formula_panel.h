#pragma once
// The eight-row formula panel of the chord and scale pages: titles on dark red in the even rows,
// their values on black in the odd rows. Nothing in it can be selected.

#include "widgets/string_grid.h"
#include "music/formula_rows.h"

namespace fretlore {

class FormulaPanel : public StringGrid {
    Q_OBJECT

public:
    static constexpr int kWidth = 202;
    static constexpr int kTitleRowHeight = 13;
    static constexpr int kValueRowHeight = 22;
    static constexpr int kHeight = 4 * kTitleRowHeight + 4 * kValueRowHeight;

    static const QColor kTitleBackground; // 0x03037F as the panel's colours are written: dark red
    static const QColor kTextColour;      // 0xE2E2E2

    explicit FormulaPanel(QWidget* parent = nullptr);

    void setRows(const FormulaPanelRows& rows);
};

} // namespace fretlore
