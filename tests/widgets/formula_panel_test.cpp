// The formula panel fits its captions and values into its width instead of cutting them off.

#include "widgets/formula_panel.h"

#include <QImage>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

// The rightmost column of a row band in which the panel's text colour shows, or -1.
int rightmostText(const QImage& picture, int top, int bottom)
{
    int right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Anti-aliased text over the dark red or black: bright in every channel.
            if (c.green() > 120 && c.blue() > 120)
                right = std::max(right, x);
        }
    return right;
}

TEST(FormulaPanel, LongCaptionsAndValuesEndInsideThePanel)
{
    FormulaPanel panel;
    panel.setRows({"Formula in degrees of #F Chromatic scale", "1,#2,3,#4,5,6,b7,(9),(#11),13",
                   "Formula in degrees of #F Chromatic scale", "1,5,8,12", "Successive half-steps(frets),zero on #F",
                   "4,3,4,1", "Notes", "#F,#A,#C,F,#G,B,#D,bE"});
    const QImage picture = panel.grab().toImage();
    int top = 0;
    for (int row = 0; row < 8; ++row) {
        const int height = row % 2 == 0 ? FormulaPanel::kTitleRowHeight : FormulaPanel::kValueRowHeight;
        const int right = rightmostText(picture, top, top + height);
        EXPECT_GT(right, 20) << "row " << row << " shows its text";
        EXPECT_LT(right, picture.width() - 2) << "row " << row << " runs into the edge";
        top += height;
    }
}

} // namespace
} // namespace fretlore
