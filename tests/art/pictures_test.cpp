/*
 * Checks the program's drawn pictures against layout and colour rules rather than against stored
 * pixel data: the fretboard strip and its ten slices, the marker sheets of 20-pixel cells, the
 * piano key pictures, and pictures drawn at a device pixel ratio above 1. The two helpers turn
 * pixels into numbers that the tests compare against loose bounds: an RGB distance, and a mean
 * grey level over a rectangle. Marker sheets are read cell by cell at x = cell * 20. The mask
 * sheets are checked against the shaded sheets drawn over them, so both must keep the same cell
 * grid.
 */
#include "art/frame_art.h"
#include "art/fretboard_art.h"
#include "art/marker_art.h"
#include "art/title_art.h"
#include "fretboard/board_layout.h"
#include "fretboard/types.h"
#include "widgets/page_style.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace fretlore {
namespace {

double distance(QRgb a, QRgb b)
{
    const double dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// QRect's right() and bottom() are inclusive, so the loops visit exactly width * height pixels,
// which is the divisor. For QRect(100, 40, 400, 50) that is 20000 pixels, with x from 100 to 499
// and y from 40 to 89.
double meanLuminance(const QImage& img, QRect area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(img.pixel(x, y));
    return sum / (area.width() * area.height());
}

TEST(BoardPictures, StripLayout)
{
    // The strip stacks ten pictures of 790 by 130 vertically, making it 1300 pixels high.
    const QImage strip = fretboardStrip();
    ASSERT_EQ(strip.size(), QSize(790, 1300));
    EXPECT_EQ(strip.format(), QImage::Format_ARGB32_Premultiplied);
    // Sampling every third pixel in each direction keeps the check fast, and ASSERT stops at the
    // first failure instead of reporting thousands.
    for (int y = 0; y < 1300; y += 3) {
        for (int x = 0; x < 790; x += 3) {
            // Picture 9 starts at y = 9 * 130 = 1170 and must be fully transparent. In the
            // premultiplied format that means the value 0 in every channel, not only alpha 0.
            if (y >= 1170)
                ASSERT_EQ(strip.pixel(x, y), 0u) << "tenth picture must be empty at " << x << "," << y;
            else
                ASSERT_EQ(qAlpha(strip.pixel(x, y)), 255) << "board pictures are opaque at " << x << "," << y;
        }
    }
    // Picture n is the strip's rows from n * 130, so picture 4 starts at row 520, and indices
    // outside 0..9 throw.
    EXPECT_EQ(fretboardPicture(4), strip.copy(0, 520, 790, 130));
    EXPECT_THROW(fretboardPicture(10), std::out_of_range);
    EXPECT_THROW(fretboardPicture(-1), std::out_of_range);
}

TEST(BoardPictures, ReturnsCopies)
{
    // QImage shares its data implicitly, so fill() writes only into this copy. The next call must
    // still return the drawn picture, not red.
    QImage a = fretboardStrip();
    a.fill(Qt::red);
    EXPECT_NE(fretboardStrip().pixel(400, 60), QColor(Qt::red).rgba());
    // The same must hold for a marker sheet.
    QImage m = markerPicture(3);
    m.fill(Qt::red);
    EXPECT_NE(markerPicture(3).pixel(10, 10), QColor(Qt::red).rgba());
}

// Between frets 1 and 2, where no inlay lies: each string stands out from the wood beside it, and
// the fret wire is bright metal.
TEST(BoardPictures, StringsAndFretsWhereTheLayoutSaysTheyAre)
{
    for (const FretboardTypeInfo& type : fretboardTypes()) {
        const QImage pic = fretboardPicture(type.picture);
        const board::BoardLayout& l = board::boardLayout(type.storedFile);
        // Midway between fret wires 1 and 2, truncated to a whole pixel column.
        const int x = static_cast<int>((board::wireX(l, 1) + board::wireX(l, 2)) / 2);
        for (int slot = type.firstSlot; slot <= type.lastSlot; ++slot) {
            // stringY is sampled at the pixel centre, x + 0.5, matching the column that is read.
            const double y = board::stringY(l, slot, x + 0.5);
            // Mean gap between neighbouring strings at this column; for example, slots 0..5 spread
            // over 50 pixels give 10.
            const double spacing = (board::stringY(l, type.lastSlot, x) - board::stringY(l, type.firstSlot, x)) /
                                   (type.lastSlot - type.firstSlot);
            const QRgb onString = pic.pixel(x, static_cast<int>(y));
            // The wood halfway to the neighbouring string, away from the board's lit edges.
            const double woodY = slot < type.lastSlot ? y + spacing / 2 : y - spacing / 2;
            const QRgb wood = pic.pixel(x, static_cast<int>(woodY));
            EXPECT_GT(distance(onString, wood), 40) << type.caption.data() << " slot " << slot;
        }
        for (int fret = 1; fret <= type.fretCount; ++fret) {
            const double wx = board::wireX(l, fret);
            // The wire is sampled midway between the first two strings, so the sample lands on the
            // wire and not on a string.
            const double y = (board::stringY(l, type.firstSlot, wx) + board::stringY(l, type.firstSlot + 1, wx)) / 2;
            const QColor c = pic.pixelColor(static_cast<int>(wx), static_cast<int>(y));
            // QColor lightness and saturation run from 0 to 255, so the wire must be light and
            // nearly grey.
            EXPECT_GT(c.lightness(), 140) << type.caption.data() << " fret " << fret;
            EXPECT_LT(c.hslSaturation(), 80) << type.caption.data() << " fret " << fret;
        }
    }
}

TEST(BoardPictures, LightMapleAndDarkRosewoodTellApart)
{
    const QRect board(100, 40, 400, 50);
    // Indices 0, 1 and 3 are the pictures the test calls maple, rosewood and ebony, and the
    // rectangle lies inside each 790 by 130 picture.
    const double maple = meanLuminance(fretboardPicture(0), board);
    const double rosewood = meanLuminance(fretboardPicture(1), board);
    const double ebony = meanLuminance(fretboardPicture(3), board);
    // Mean grey levels run from 0 to 255: the first must exceed the second by more than 60, and
    // the second the third by more than 10.
    EXPECT_GT(maple, rosewood + 60);
    EXPECT_GT(rosewood, ebony + 10);
}

// One pair of marker sheets: the mask item, the shaded item drawn over it, and how many 20-pixel
// cells both hold.
struct SheetCase {
    int mask, shaded, cells;
};

TEST(MarkerPictures, SizesAndRange)
{
    // Indexed by item - 2 for items 2..9. A width of 480 is 24 cells of 20 pixels, and 780 is 39
    // cells.
    const QSize sizes[] = {{480, 20}, {20, 20}, {780, 20}, {20, 20}, {20, 20}, {480, 20}, {780, 20}, {20, 20}};
    for (int item = 2; item <= 9; ++item) {
        const QImage img = markerPicture(item);
        EXPECT_EQ(img.size(), sizes[item - 2]) << item;
        EXPECT_EQ(img.format(), QImage::Format_ARGB32_Premultiplied) << item;
    }
    EXPECT_THROW(markerPicture(1), std::out_of_range);
    EXPECT_THROW(markerPicture(10), std::out_of_range);
}

// The renderer takes a marker's shape from the mask's alpha and its colour from the shaded sheet
// drawn over it, so both must cover the same disc; the mask shows white letters on black.
TEST(MarkerPictures, MaskAndShadedSheetsShareTheirDiscs)
{
    // The 24-cell and 39-cell sheets are each paired with their shaded sheet, once in each look.
    for (const auto& [c, look] : {std::pair{SheetCase{2, 7, 24}, MarkerLook::Shaded},
                                  {SheetCase{4, 8, 39}, MarkerLook::Shaded},
                                  {SheetCase{2, 7, 24}, MarkerLook::HighContrast},
                                  {SheetCase{4, 8, 39}, MarkerLook::HighContrast}}) {
        const QImage mask = markerPicture(c.mask);
        const QImage shaded = markerPicture(c.shaded, 1, NoteNaming::Program, look);
        for (int cell = 0; cell < c.cells; ++cell) {
            const int left = cell * 20;
            // Opaque at the cell centre and transparent in two opposite corners, which makes a
            // disc inside each 20 by 20 cell.
            EXPECT_EQ(qAlpha(mask.pixel(left + 10, 10)), 255) << cell;
            EXPECT_EQ(qAlpha(mask.pixel(left, 0)), 0) << cell;
            EXPECT_EQ(qAlpha(mask.pixel(left + 19, 19)), 0) << cell;
            int white = 0, black = 0, maxAlphaGap = 0;
            for (int y = 0; y < 20; ++y) {
                for (int x = left; x < left + 20; ++x) {
                    const QRgb m = mask.pixel(x, y);
                    // Grey above 230 counts as letter and below 25 as disc; antialiased edge
                    // pixels count as neither.
                    if (qAlpha(m) == 255 && qGray(m) > 230)
                        ++white;
                    if (qAlpha(m) == 255 && qGray(m) < 25)
                        ++black;
                    // The largest alpha difference over the cell; a gap of up to 8 lets edge
                    // antialiasing differ between the two drawings.
                    maxAlphaGap = std::max(maxAlphaGap, std::abs(qAlpha(m) - qAlpha(shaded.pixel(x, y))));
                }
            }
            EXPECT_GT(white, 8) << "letters in cell " << cell;
            EXPECT_GT(black, 120) << "disc in cell " << cell;
            EXPECT_LE(maxAlphaGap, 8) << "cell " << cell;
        }
    }
}

TEST(MarkerPictures, CellsWithDifferentLabelsDiffer)
{
    const QImage notes = markerPicture(2);
    // "C" twice (cells 0 and 12), "C#" against "bD" (cells 1 and 13).
    EXPECT_EQ(notes.copy(0, 0, 20, 20), notes.copy(240, 0, 20, 20));
    EXPECT_NE(notes.copy(20, 0, 20, 20), notes.copy(260, 0, 20, 20));
    const QImage degrees = markerPicture(4);
    // Every one of the 741 pairs among the 39 cells must differ.
    for (int a = 0; a < 39; ++a)
        for (int b = a + 1; b < 39; ++b)
            EXPECT_NE(degrees.copy(a * 20, 0, 20, 20), degrees.copy(b * 20, 0, 20, 20)) << a << " " << b;
}

TEST(MarkerPictures, BallsAndDisc)
{
    const QImage grey = markerPicture(3);
    const QImage root = markerPicture(5);
    const QImage red = markerPicture(6);
    // Items 3 and 9 must draw the same picture.
    EXPECT_EQ(grey, markerPicture(9));
    // A grey ball: no colour cast, lighter towards the upper left as a lit sphere is.
    const QColor mid = grey.pixelColor(10, 12);
    EXPECT_LT(mid.hslSaturation(), 30);
    // (7, 6) lies up and left of the centre, and (14, 16) down and right.
    EXPECT_GT(grey.pixelColor(7, 6).lightness(), grey.pixelColor(14, 16).lightness());
    int reddish = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The root dot's outline must equal the grey ball's, alpha for alpha.
            EXPECT_EQ(qAlpha(grey.pixel(x, y)), qAlpha(root.pixel(x, y)));
            const QColor c = root.pixelColor(x, y);
            if (c.alpha() == 255 && c.red() > 150 && c.green() < 80)
                ++reddish;
        }
    EXPECT_GT(reddish, 10) << "the R of the root dot";
    const QColor disc = red.pixelColor(12, 12);
    // A red disc at the centre, transparent in the corner.
    EXPECT_GT(disc.red(), 2 * disc.green());
    EXPECT_EQ(qAlpha(red.pixel(0, 0)), 0);
}

// A high-contrast marker is dark letters on a light dot, read where its letters lie: the darkest
// pixel within the label against the middle tone there, which is the dot's.
TEST(MarkerPictures, HighContrastLettersReadAtSevenToOneOnLightDots)
{
    // Orders colours by their contrast against black, which grows with luminance, so a higher
    // ratio means lighter.
    const auto lighter = [](const QColor& a, const QColor& b) {
        return style::contrastRatio(a, Qt::black) > style::contrastRatio(b, Qt::black);
    };
    struct Sheet {
        int item;
        int cells;
        NoteNaming naming;
    };
    for (const Sheet sheet :
         {Sheet{7, 24, NoteNaming::Program}, Sheet{7, 24, NoteNaming::Solfege}, Sheet{8, 39, NoteNaming::Program},
          Sheet{5, 1, NoteNaming::Program}, Sheet{3, 1, NoteNaming::Program}}) {
        const QImage picture = markerPicture(sheet.item, 1, sheet.naming, MarkerLook::HighContrast);
        for (int cell = 0; cell < sheet.cells; ++cell) {
            std::vector<QColor> label;
            // Keeps the pixels of the box 3..16 whose centres lie within radius 7 of (9.5, 9.5),
            // the middle of the cell.
            for (int y = 3; y < 17; ++y)
                for (int x = 3; x < 17; ++x)
                    if ((x - 9.5) * (x - 9.5) + (y - 9.5) * (y - 9.5) <= 7 * 7)
                        label.push_back(picture.pixelColor(cell * 20 + x, y));
            // The comparator puts a before b when b is lighter, so the list runs darkest first:
            // front() is the ink, and the median label[size / 2] is the dot.
            std::sort(label.begin(), label.end(), [&](const QColor& a, const QColor& b) { return lighter(b, a); });
            const QColor dot = label[label.size() / 2];
            // The plain dot carries a finger when a position shows one: its ink, the root's too.
            const std::vector<QColor> inks = sheet.item == 3
                                                 ? std::vector<QColor>{fingerInk(false, MarkerLook::HighContrast),
                                                                       fingerInk(true, MarkerLook::HighContrast)}
                                                 : std::vector<QColor>{label.front()};
            for (const QColor& ink : inks) {
                EXPECT_TRUE(lighter(dot, ink)) << "item " << sheet.item << " cell " << cell;
                // The ink must be darker than the dot and reach kHighContrastLabelContrast against
                // it.
                EXPECT_GE(style::contrastRatio(ink, dot), kHighContrastLabelContrast)
                    << "item " << sheet.item << " cell " << cell << ": " << ink.name().toStdString() << " on "
                    << dot.name().toStdString();
            }
        }
    }
    // The shaded look is what it always was.
    EXPECT_EQ(markerPicture(7, 1, NoteNaming::Program, MarkerLook::Shaded), markerPicture(7));
}

TEST(KeyPictures, SizesAndPressedColour)
{
    for (int pair = 0; pair < 12; ++pair) {
        // Pairs 1, 3, 6, 8 and 10 are the black keys, with the smaller 13 by 67 picture; the other
        // seven pairs are 18 by 109.
        const bool black = pair == 1 || pair == 3 || pair == 6 || pair == 8 || pair == 10;
        const QImage up = keyPicture(pair, false);
        const QImage down = keyPicture(pair, true);
        EXPECT_EQ(up.size(), black ? QSize(13, 67) : QSize(18, 109)) << pair;
        EXPECT_EQ(down.size(), up.size()) << pair;
        // The centre pixel is read; hsvSaturation runs from 0 to 255, so an unpressed key must be
        // near grey and a pressed key strongly coloured.
        const QColor plain = up.pixelColor(up.width() / 2, up.height() / 2);
        const QColor pressed = down.pixelColor(down.width() / 2, down.height() / 2);
        EXPECT_LT(plain.hsvSaturation(), 40) << pair;
        EXPECT_GT(pressed.hsvSaturation(), 120) << pair;
    }
    EXPECT_THROW(keyPicture(12, false), std::out_of_range);
    EXPECT_THROW(keyPicture(-1, true), std::out_of_range);
}

// At a device pixel ratio a picture keeps its logical size and its look, with more pixels.
TEST(RatioPictures, TwiceThePixelsTheSameLook)
{
    for (const int picture : {0, 4, 8}) {
        const QImage single = fretboardPicture(picture);
        const QImage twice = drawFretboardPicture(picture, 2);
        // Ratio 2 doubles both sides of the 790 by 130 picture.
        ASSERT_EQ(twice.size(), QSize(1580, 260)) << picture;
        EXPECT_EQ(twice.devicePixelRatio(), 2);
        // The cached ratio-2 picture must equal a fresh drawing.
        EXPECT_EQ(fretboardPicture(picture, 2), twice) << "the cached picture is the drawn one";
        QImage plain = twice.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Setting the ratio back to 1 makes scaled() work in physical pixels, so the result lines
        // up pixel for pixel with the ratio-1 picture.
        plain.setDevicePixelRatio(1);
        const QImage back = plain.scaled(790, 130, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double sum = 0;
        for (int y = 0; y < 130; ++y)
            for (int x = 0; x < 790; ++x)
                sum += distance(back.pixel(x, y), single.pixel(x, y));
        // The mean RGB distance per pixel must stay below 14 out of about 441.7, so the halved
        // picture looks like the one drawn at ratio 1.
        EXPECT_LT(sum / (790 * 130), 14.0) << picture;
    }
    struct Case {
        QImage image;
        QSize logical;
    };
    const Case cases[] = {
        {art::titlePicture(2), {790, 44}},
        {art::pageButtonPictures(QStringLiteral("Chords"), QSize(70, 28), 2).hover, {70, 28}},
        {art::iconButtonPictures(art::Icon::Play, QSize(21, 23), 1.5).normal, {21, 23}},
        {art::verticalTitlePicture(3), {34, 219}},
        {keyPicture(0, true, 2), {18, 109}},
    };
    for (const Case& c : cases) {
        // deviceIndependentSize is the pixel size divided by the ratio, rounded by toSize(). 21 *
        // 1.5 is 31.5, so the 1.5 case comes back to 21 only after rounding.
        EXPECT_EQ(c.image.deviceIndependentSize().toSize(), c.logical);
        EXPECT_GT(c.image.devicePixelRatio(), 1);
    }
}

} // namespace
} // namespace fretlore
