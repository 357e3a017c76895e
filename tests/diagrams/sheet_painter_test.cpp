// The pages as painted: checked on the pixels of a picture of the page.

#include "diagrams/qt/diagram_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace fretlore {
namespace {

constexpr int kScale = 2; // device pixels to a point

bool isInk(QRgb pixel) { return qGray(pixel) < 160; }

QImage paintedScaleSheet(const ScaleSheet& sheet)
{
    const QSizeF size = paperSize(sheet.paper);
    QImage image(qCeil(size.width() * kScale), qCeil(size.height() * kScale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(kScale, kScale);
    paintScaleSheet(painter, sheet);
    return image;
}

// The rows, top first, that are ink across more than half the page: the strings.
std::vector<int> stringRows(const QImage& page)
{
    std::vector<int> rows;
    for (int y = 0; y < page.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < page.width(); ++x)
            ink += isInk(page.pixel(x, y)) ? 1 : 0;
        if (ink > page.width() / 2 && (rows.empty() || rows.back() < y - 2))
            rows.push_back(y);
    }
    return rows;
}

// The runs of ink along a row, as their first and last columns.
std::vector<std::pair<int, int>> inkRuns(const QImage& page, int y)
{
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int x = 0; x <= page.width(); ++x) {
        const bool ink = x < page.width() && isInk(page.pixel(x, y));
        if (ink && start < 0)
            start = x;
        if (!ink && start >= 0) {
            runs.emplace_back(start, x - 1);
            start = -1;
        }
    }
    return runs;
}

TEST(ScaleSheetPainting, DotsSitBetweenTheFretLinesHoweverManyFretsThePageHolds)
{
    for (const int lastFret : {5, 12, 22, 24}) {
        // Two strings: dots on the lower one in every fret space, none on the upper one, so that the
        // upper string is an unbroken line and the fret lines show clear of the dots between them.
        ScaleSheet sheet;
        sheet.title = "test";
        sheet.strings = {"E", "B"};
        sheet.firstFret = 1;
        sheet.lastFret = lastFret;
        for (int fret = 1; fret <= lastFret; ++fret)
            sheet.dots.push_back({1, fret, "bG", false});
        const QImage page = paintedScaleSheet(sheet);
        SCOPED_TRACE("frets 1-" + std::to_string(lastFret));
        const std::vector<int> strings = stringRows(page);
        ASSERT_GE(strings.size(), 1u);
        const int upper = strings.front();
        // Half-way down to the lower string nothing but the fret lines has ink.
        const auto lines = inkRuns(page, upper + 13 * kScale);
        ASSERT_EQ(static_cast<int>(lines.size()), lastFret + 1);
        // A little above the lower string, the dots' widest part: paper on both sides of every line
        // (the nut's included).
        const int y = upper + (26 - 3) * kScale;
        const int beside = 2; // device pixels clear of a line's ink
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                EXPECT_FALSE(isInk(page.pixel(lines[i].first - beside, y))) << "a dot on line " << i;
            }
            if (i + 1 < lines.size()) {
                EXPECT_FALSE(isInk(page.pixel(lines[i].second + beside, y))) << "a dot on line " << i;
            }
        }
        // And every space still holds its dot.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            bool dot = false;
            for (int x = lines[i].second + beside; x < lines[i + 1].first - beside && !dot; ++x)
                dot = isInk(page.pixel(x, y));
            EXPECT_TRUE(dot) << "no dot in space " << i + 1;
        }
    }
}

} // namespace
} // namespace fretlore
