// Drawing at a device pixel ratio: the same picture with more pixels, every position where the
// logical layout puts it, and the view left alone when a picture at another ratio is asked for.

#include "app/page.h"
#include "art/marker_art.h"
#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/picture_file.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace fretlore {
namespace {

constexpr const char* kCMajorOpen = "x 3 2 0 1 0";

// The mean channel difference of two pictures of one size inside a rectangle.
double meanDifference(const QImage& a, const QImage& b, QRect area)
{
    const QImage p = a.convertToFormat(QImage::Format_ARGB32);
    const QImage q = b.convertToFormat(QImage::Format_ARGB32);
    long long sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb u = p.pixel(x, y);
            const QRgb v = q.pixel(x, y);
            sum += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v));
        }
    return double(sum) / (3.0 * area.width() * area.height());
}

QImage shrunk(const QImage& picture, QSize size)
{
    QImage plain = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    plain.setDevicePixelRatio(1);
    return plain.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

class PixelRatio : public ::testing::Test {
protected:
    PixelRatio() : controller(state, nullptr, nullptr)
    {
        controller.setPolicy(pagePolicy(Page::Chords));
        controller.options().setDotStyle(DotStyle::Notes);
    }

    void showC()
    {
        controller.labelDrawnNotes(Voicing::parse(kCMajorOpen));
        controller.showVoicing(Voicing::parse(kCMajorOpen));
    }

    QRect markerArea(int slot, int fret) const
    {
        const ViewPoint at = markerPoint(state.fretboard, slot, fret);
        return {at.x, at.y, kMarkerPixels, kMarkerPixels};
    }

    DrawingState state;
    FretboardController controller;
};

// The smallest rectangle inside `area` holding every pixel where two pictures differ clearly.
QRect differingArea(const QImage& a, const QImage& b, QRect area)
{
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb u = a.pixel(x, y);
            const QRgb v = b.pixel(x, y);
            if (std::max(
                    {std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)), std::abs(qBlue(u) - qBlue(v))}) > 24)
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

TEST_F(PixelRatio, EveryMarkerLiesWhereTheLogicalLayoutPutsIt)
{
    for (const bool left : {false, true}) {
        for (const qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
            // The bare board at this ratio, from a controller that draws nothing on it.
            DrawingState bareState;
            FretboardController bare(bareState, nullptr, nullptr);
            bare.options().setLeftHanded(left);
            bare.setPixelRatio(ratio);
            controller.options().setLeftHanded(left);
            controller.setPixelRatio(ratio);
            showC();
            const QImage& view = controller.renderer().view();
            ASSERT_EQ(view.size(), QSize(qCeil(kViewWidth * ratio), qCeil(kViewHeight * ratio)));
            EXPECT_EQ(view.devicePixelRatio(), ratio);
            // Each marker covers the device pixels of its logical square, give or take the one
            // pixel of its soft rim; an open string's marker the smaller square centred in it.
            const int full = qRound(kMarkerPixels * ratio);
            for (const auto& [slot, fret] : {std::pair{5, 3}, {4, 2}, {3, 0}, {2, 1}, {1, 0}}) {
                const QRect logical = markerArea(slot, fret);
                const int side = fret == 0 ? controller.renderer().openMarkerPixels() : full;
                const int inset = (full - side) / 2;
                const QRect device(qRound(logical.x() * ratio) + inset, qRound(logical.y() * ratio) + inset, side, side);
                const QRect ink = differingArea(view, bare.renderer().view(), device.adjusted(-3, -3, 3, 3));
                const auto where = [&] {
                    return "slot " + std::to_string(slot) + " fret " + std::to_string(fret) + " at " +
                           std::to_string(ratio) + (left ? " left" : "");
                };
                EXPECT_TRUE(device.adjusted(-1, -1, 1, 1).contains(ink)) << where();
                EXPECT_TRUE(ink.contains(device.adjusted(2, 2, -2, -2))) << where();
            }
        }
    }
}

TEST_F(PixelRatio, LabelsAreDrawnAtTheRatioNotStretched)
{
    showC();
    const QImage single = controller.pictureAt(1, false);
    const QImage twice = controller.pictureAt(2, false);
    ASSERT_EQ(twice.size(), QSize(1580, 320));
    QImage stretched = single.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           .scaled(1580, 320, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Inside the C marker's label the drawn picture has detail the stretched one cannot have.
    const QRect label = markerArea(5, 3);
    const QRect inside(label.x() * 2 + 8, label.y() * 2 + 8, 24, 24);
    EXPECT_GT(meanDifference(twice, stretched, inside), 4.0);
    // The fret numbers too.
    const std::vector<QRect>& ink = controller.renderer().fretNumberInk();
    ASSERT_FALSE(ink.empty());
    for (const QRect& number : {ink.front(), ink.back()}) {
        const QRect device(number.x() * 2, number.y() * 2, number.width() * 2, number.height() * 2);
        EXPECT_GT(meanDifference(twice, stretched, device), 4.0);
    }
}

TEST_F(PixelRatio, APictureAtAnotherRatioLeavesTheViewAsItWas)
{
    showC();
    // A translucent overlay is not recorded: only the view itself still has it afterwards.
    controller.drawNotesOverlay(parseNoteList("G"));
    const QImage before = controller.renderer().view().copy();
    const QImage keysBefore = controller.renderer().keyboardImage().copy();
    const QImage large = controller.pictureAt(2, true);
    EXPECT_EQ(large.size(), QSize(1580, 600));
    EXPECT_EQ(controller.renderer().pixelRatio(), 1);
    EXPECT_EQ(controller.renderer().view(), before);
    EXPECT_EQ(controller.renderer().keyboardImage(), keysBefore);
    // The strip of the large picture presses the same keys: C's key is lit in both.
    const QImage smallStrip = shrunk(large.copy(0, 0, 1580, 278), QSize(790, 139));
    EXPECT_LT(meanDifference(smallStrip, keysBefore, QRect(0, 12, 790, 100)), 10.0);
}

TEST_F(PixelRatio, APictureAtAnotherRatioIsWhatAViewAtThatRatioShows)
{
    // Pictures kept for ratio 2 between the asks must follow the board's type and hand.
    DrawingState twinState;
    FretboardController twin(twinState, nullptr, nullptr);
    twin.setPolicy(pagePolicy(Page::Chords));
    twin.options().setDotStyle(DotStyle::Notes);
    twin.setPixelRatio(2);
    const auto both = [&](const auto& change) {
        change(controller);
        change(twin);
        EXPECT_EQ(controller.pictureAt(2, true), fretboardPicture(twin.renderer(), true));
        EXPECT_EQ(controller.renderer().pixelRatio(), 1);
    };
    both([](FretboardController& c) {
        c.labelDrawnNotes(Voicing::parse(kCMajorOpen));
        c.showVoicing(Voicing::parse(kCMajorOpen));
    });
    both([](FretboardController& c) { c.options().setLeftHanded(true); });
    both([](FretboardController& c) {
        c.chooseFretboardType(8);
        c.setPolicy(pagePolicy(Page::Scales));
        c.options().setKeyNames(true);
        c.setFretRange(3, 9);
        c.drawNotes(parseNoteList("C,E,G"));
    });
}

TEST_F(PixelRatio, RatiosOutsideWhatPicturesCanBeDrawnAtAreRangeErrors)
{
    EXPECT_THROW(markerRatio(0.25), std::out_of_range);
    EXPECT_THROW(markerRatio(9), std::out_of_range);
    EXPECT_THROW(controller.renderer().setPixelRatio(0), std::out_of_range);
    // A marker is a whole number of device pixels at every ratio.
    EXPECT_EQ(markerRatio(2.43), 2.45);
    EXPECT_EQ(markerPicture(3, 2.43).size(), QSize(49, 49));
    EXPECT_EQ(markerPicture(3, 1.25).size(), QSize(25, 25));
    EXPECT_EQ(markerPicture(7, 2).size(), QSize(960, 40));
}

} // namespace
} // namespace fretlore
