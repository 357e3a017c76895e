// The fretboard view driven as a user drives it: drawings, options, keys and the mouse, checked on
// the state and on the pixels of the rendered pictures.

#include "app/page.h"
#include "app/pages/options_page.h"
#include "art/marker_art.h"
#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/fretboard_view.h"
#include "fretboard/qt/keyboard_strip.h"
#include "widgets/gauge_bar.h"
#include "widgets/string_grid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace fretlore {
namespace {

// Voicing::parse reads the tokens from slot 6 on the left to slot 1 on the right. The tests below
// find C at slot 2, fret 1 (the fifth token) and E at slot 4, fret 2 (the third token), and the
// leading x leaves slot 6 unplayed.
constexpr const char* kCMajorOpen = "x 3 2 0 1 0"; // C on the five highest strings

// The marker sprite blended over a picture the way the view shows it.
QImage blendOver(const QImage& below, const QImage& sprite, QPoint at, int opacity)
{
    // The input picture is copied first, so callers can reuse it as the bare reference for several
    // markers. The 0..255 opacity becomes QPainter's 0..1 scale: 120 gives about 0.47, and 255
    // draws the sprite fully over the picture with its top-left corner at `at`.
    QImage out = below.copy();
    QPainter p(&out);
    p.setOpacity(opacity / 255.0);
    p.drawImage(at, sprite);
    return out;
}

// The largest channel difference inside a rectangle of two pictures.
int maxDifference(const QImage& a, const QImage& b, QRect area)
{
    // QRect's bottom() and right() are inclusive, so the loops visit every pixel of the area.
    // Alpha counts as a fourth channel. A result of 0 means the area is identical; the tests read
    // small values such as 2 as "the same drawing" and values above 40 as "something was drawn".
    int worst = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// Where two pictures of the same size first differ, for failure messages.
std::string firstDifference(const QImage& a, const QImage& b)
{
    // pixel() is called on both pictures with the same coordinates, so sizes are checked first.
    // The scan runs row by row, so the reported point is the topmost differing pixel, leftmost
    // within its row.
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first difference at " + std::to_string(x) + "," + std::to_string(y);
    return "same pixels";
}

// The 0xffffff mask drops the alpha byte, so only colour counts. An image with no pixels passes
// the loops untouched and counts as black.
bool isBlack(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0)
                return false;
    return true;
}

// The square a marker occupies, with its top-left corner at the marker point, in logical view
// pixels.
QRect markerRect(ViewPoint p) { return {p.x, p.y, kMarkerPixels, kMarkerPixels}; }

// Gathered into an ordered set so the tests can compare the pressed keys as a whole, whatever
// order the drawing pressed them in.
std::set<int> pressedKeys(const DrawingState& state)
{
    std::set<int> keys;
    for (int k = 0; k < kKeyCount; ++k)
        if (state.display.pressedKeys[static_cast<std::size_t>(k)])
            keys.insert(k);
    return keys;
}

class FretboardFixture : public ::testing::Test {
protected:
    // Members are built in declaration order, so state, view and keys already exist when the
    // controller receives them. The controller is declared last for this reason.
    FretboardFixture() : controller(state, &view, &keys)
    {
        // A shown window receives the mouse moves that QTest sends.
        view.show();
    }

    // The renderer belongs to the controller; the tests read its pictures and build sprites
    // through it to get expected images.
    FretboardRenderer& renderer() { return controller.renderer(); }

    // The centre of a position's hit rectangle in view coordinates (mirrored when left-handed).
    QPoint centreOf(int slot, int fret) const
    {
        // Geometry is stored right-handed and relative to the board picture. The midpoint of the
        // hit rectangle is mirrored against kViewWidth when left-handed, and it is shifted down by
        // kViewOffset, the band above the board. For example, hitLeft 700 and hitRight 740 give x
        // 720, which becomes kViewWidth - 720 when left-handed.
        const GeometryRecord& r = state.fretboard.geometry.at(slot, fret);
        const int x = (r.hitLeft + r.hitRight) / 2;
        return {state.fretboard.leftHanded ? kViewWidth - x : x, (r.hitTop + r.hitBottom) / 2 + kViewOffset};
    }

    void click(int slot, int fret)
    {
        // The pointer is moved there before the click so the press lands on a position the hover
        // tracking has already seen.
        const QPoint at = centreOf(slot, fret);
        QTest::mouseMove(&view, at);
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
    }

    // The view with the board and fret numbers only.
    QImage bareView()
    {
        // The current mode and item are kept so they can be recorded back after the empty drawing
        // replaces them.
        const DisplayMode mode = state.display.mode;
        const DisplayItem item = state.display.item;
        controller.showVoicing(kEmptyDisplayItem);
        // This is a copy because the renderer's view picture is drawn over again by every later
        // drawing.
        QImage bare = renderer().view().copy();
        // Only the recorded mode and item come back; the view still shows the empty board. The
        // left-handed test calls redraw afterwards to get the drawing shown again.
        controller.recordDisplay(mode, item);
        return bare;
    }

    // The shared state the controller writes to and the tests read: display, fretboard, finder,
    // mouse and model.
    DrawingState state;
    FretboardView view;
    KeyboardStrip keys;
    FretboardController controller;
};

// Defaults after construction: the first neck type with 22 frets, the widgets' names and sizes,
// and the board picture placed below the number band.
TEST_F(FretboardFixture, StartsOnTheFirstGuitarWithItsPictureAndNames)
{
    EXPECT_EQ(view.objectName(), "fretboardView");
    EXPECT_EQ(view.size(), QSize(790, 160));
    EXPECT_EQ(keys.objectName(), "keyboardStrip");
    EXPECT_EQ(keys.size(), QSize(790, 139));
    EXPECT_NE(keys.findChild<QWidget*>("keyLabels"), nullptr);
    EXPECT_EQ(state.fretboard.type, 0);
    EXPECT_EQ(state.fretboard.fretCount, 22);
    EXPECT_FALSE(state.fretboard.geometry.at(1, 22).empty());
    // The board picture sits 30 rows down; the rows above stay black.
    EXPECT_EQ(renderer().view().pixel(400, 5), qRgb(0, 0, 0));
    // Row 129 of the board picture lands at row 30 + 129 = 159, the last row of the 160-row view,
    // so the picture fills the view to its bottom edge.
    EXPECT_EQ(renderer().view().pixel(400, 30 + 129), renderer().boardPicture().pixel(400, 129));
}

TEST_F(FretboardFixture, MarkersSitAtTheirGeometryPositionsInEveryDotStyle)
{
    // The Chords page's policy is set first, because what a drawing records depends on the page.
    controller.setPolicy(pagePolicy(Page::Chords));
    controller.labelDrawnNotes(Voicing::parse(kCMajorOpen));
    // The bare view is taken again inside the loop, after each style change, so each comparison is
    // against the board as drawn under that style.
    for (DotStyle style : {DotStyle::Dots, DotStyle::Notes, DotStyle::Degrees}) {
        controller.options().setDotStyle(style);
        const QImage bare = bareView();
        controller.showVoicing(Voicing::parse(kCMajorOpen));
        // Slot 2, fret 1 sounds C; slot 4, fret 2 sounds E.
        for (const auto& [slot, fret, note] : {std::tuple{2, 1, "C"}, std::tuple{4, 2, "E"}}) {
            // The sprite is rebuilt for each note, and the expected picture blends it at full
            // opacity over the bare view. The tolerance of 2 per channel allows for small blending
            // differences, and the check against the bare view proves a marker was really drawn.
            renderer().buildMarker(note, false);
            const ViewPoint at = markerPoint(state.fretboard, slot, fret);
            const QImage expected = blendOver(bare, renderer().marker(), {at.x, at.y}, 255);
            EXPECT_LE(maxDifference(renderer().view(), expected, markerRect(at)), 2)
                << dotStyleName(style) << " slot " << slot;
            EXPECT_GT(maxDifference(renderer().view(), bare, markerRect(at)), 40) << "no marker drawn";
        }
        // An unplayed string gets no marker.
        const ViewPoint muted = markerPoint(state.fretboard, 6, 10);
        EXPECT_EQ(maxDifference(renderer().view(), bare, markerRect(muted)), 0);
    }
}

// Sheet cells are sampled 10 pixels in from a cell's left edge and 10 rows down. The cell offsets
// used here step by 20, as the 15 * 20 offset below shows.
TEST_F(FretboardFixture, MarkerShapesComeFromTheCellsOfTheirSheets)
{
    // Where a sheet's cell is opaque the marker shows exactly that cell.
    auto centre = [](const QImage& img, int cellLeft) { return img.pixel(cellLeft + 10, 10); };
    const QImage noteSheet = markerPicture(7);
    const QImage degreeSheet = markerPicture(8);
    const QImage ball = markerPicture(3);
    const QImage rootBall = markerPicture(5);
    // A transparent centre would let the equality checks below pass on empty pixels, so every
    // sampled cell is first required to be opaque.
    for (const auto& [picture, cell] : {std::pair{noteSheet, 300}, std::pair{noteSheet, 60},
                                        std::pair{degreeSheet, 300}, std::pair{ball, 0}, std::pair{rootBall, 0}})
        ASSERT_EQ(qAlpha(centre(picture, cell)), 255) << "a marker picture with a transparent centre";

    // #A and bB are the same pitch, so a marker for bB is drawn with the root picture.
    controller.setRoot("#A");
    controller.options().setDotStyle(DotStyle::Dots);
    renderer().buildMarker("bB", true);
    EXPECT_EQ(centre(renderer().marker(), 0), centre(rootBall, 0)) << "same note index as the root";
    renderer().buildMarker("C", false);
    EXPECT_EQ(centre(renderer().marker(), 0), centre(ball, 0));

    controller.options().setDotStyle(DotStyle::Notes);
    renderer().buildMarker("bE", true);
    EXPECT_EQ(centre(renderer().marker(), 0), centre(noteSheet, 300)); // flat row
    renderer().buildMarker("#D", false);
    EXPECT_EQ(centre(renderer().marker(), 0), centre(noteSheet, 60)); // sharp row
    EXPECT_EQ(renderer().markerOpacity(), 255);

    controller.options().setDotStyle(DotStyle::Degrees);
    // #D sounds like bE, which these labels call b3, so the marker is taken from the b3 cell of
    // the degree sheet.
    controller.setDegreeLabels({{"1", "C"}, {"b3", "bE"}, {"5", "G"}});
    renderer().buildMarker("#D", false);
    EXPECT_EQ(centre(renderer().marker(), 0), centre(degreeSheet, 15 * 20)); // "b3"

    // With the fourth argument set, the sprite becomes the overlay disc: a picture of its own,
    // drawn at opacity 120 instead of 255.
    renderer().buildMarker("#D", false, 255, true);
    EXPECT_EQ(renderer().markerOpacity(), 120);
    EXPECT_EQ(centre(renderer().marker(), 0), centre(markerPicture(6), 0));
}

TEST_F(FretboardFixture, AMarkerNeverHidesTheLabelOfItsNeighbour)
{
    // Strings lie closer than a marker is wide: the marker on the B string, drawn after the one on
    // the high E, must leave the high E's label as it was.
    controller.setPolicy(pagePolicy(Page::Chords));
    controller.options().setDotStyle(DotStyle::Notes);
    // High E alone first, then high E and B together at the same fret. The B marker is drawn
    // second and overlaps the first marker's square.
    controller.showVoicing(Voicing::parse("x x x x x 3"));
    const QImage alone = renderer().view().copy();
    controller.showVoicing(Voicing::parse("x x x x 3 3"));
    const QImage together = renderer().view().copy();
    const ViewPoint high = markerPoint(state.fretboard, 1, 3);
    const ViewPoint next = markerPoint(state.fretboard, 2, 3);
    // If the strings lay a marker's width apart or more, the comparison below would pass without
    // testing the overlap, so the premise is asserted.
    ASSERT_LT(next.y - high.y, kMarkerPixels) << "the fixture needs overlapping markers";
    // The label area is inset 5 pixels on each side, so only the interior of the high E marker is
    // compared and the overlapped rim is left out.
    const QRect label(high.x + 5, high.y + 5, kMarkerPixels - 10, kMarkerPixels - 10);
    EXPECT_EQ(maxDifference(alone, together, label), 0) << firstDifference(alone.copy(label), together.copy(label));
}

TEST_F(FretboardFixture, OpenStringMarkersStayApartAtTheNutOnEveryNeckAndSize)
{
    // Every note: every open string gets a marker, in the notes style with its letters.
    const NoteList everyNote = parseNoteList("C,#C,D,#D,E,F,#F,G,#G,A,#A,B");
    controller.setPolicy(pagePolicy(Page::Chords));
    controller.options().setDotStyle(DotStyle::Notes);
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        controller.setPixelRatio(ratio);
        // The rendered picture is in device pixels. Logical points are rounded after scaling, so
        // at ratio 1.25 the logical coordinate 100 becomes 125. side is the marker's device size,
        // and adding side / 2 reaches its centre.
        const int side = qRound(kMarkerPixels * ratio);
        const auto device = [ratio](int logical) { return qRound(logical * ratio); };
        for (const bool left : {false, true}) {
            controller.options().setLeftHanded(left);
            for (int type = 0; type <= 8; ++type) {
                controller.chooseFretboardType(type);
                const QImage bare = bareView();
                controller.drawNotes(everyNote);
                const QImage& drawn = renderer().view();
                SCOPED_TRACE("type " + std::to_string(type) + " ratio " + std::to_string(ratio) +
                             (left ? " left-handed" : ""));
                const FretboardState& board = state.fretboard;
                // Open-string markers share one column at the nut, so the first slot's x serves
                // for every slot.
                const int x = device(markerPoint(board, board.firstSlot, 0).x) + side / 2;
                for (int slot = board.firstSlot; slot <= board.lastSlot; ++slot) {
                    const int y = device(markerPoint(board, slot, 0).y) + side / 2;
                    EXPECT_NE(drawn.pixel(x, y), bare.pixel(x, y)) << "no marker on slot " << slot;
                    if (slot == board.lastSlot)
                        continue;
                    // Somewhere between this marker's centre and the next one's the board shows.
                    const int below = device(markerPoint(board, slot + 1, 0).y) + side / 2;
                    bool apart = false;
                    // The column is walked from one marker's centre to the next. A single pixel
                    // equal to the bare board shows that a gap separates the two markers.
                    for (int row = y; row <= below && !apart; ++row)
                        apart = drawn.pixel(x, row) == bare.pixel(x, row);
                    EXPECT_TRUE(apart) << "the markers of slots " << slot << " and " << slot + 1 << " touch";
                }
            }
        }
    }
}

// The columns of the number band in which the fret numbers put ink, as runs [first, last].
std::vector<std::pair<int, int>> inkRuns(const QImage& numbered, const QImage& plain)
{
    // A column counts as ink when any pixel in the number band and the first 20 rows below it
    // differs from the plain picture. Neighbouring ink columns join one run, so ink at columns 10,
    // 11, 12 and 15 gives [10,12] and [15,15].
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < numbered.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < kViewOffset + 20 && !ink; ++y)
            ink = numbered.pixel(x, y) != plain.pixel(x, y);
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

TEST_F(FretboardFixture, FretNumbersNeverTouchOnAnyNeck)
{
    // For each neck and handedness the empty board is drawn twice, without and then with numbers,
    // so the difference between the two pictures is the numbers' ink alone.
    controller.setPolicy(pagePolicy(Page::Chords));
    for (const bool left : {false, true}) {
        controller.options().setLeftHanded(left);
        for (int type = 0; type <= 8; ++type) {
            controller.chooseFretboardType(type);
            controller.options().setFretNumbers(false);
            controller.showVoicing(kEmptyDisplayItem);
            const QImage plain = renderer().view().copy();
            controller.options().setFretNumbers(true);
            controller.showVoicing(kEmptyDisplayItem);
            const auto runs = inkRuns(renderer().view(), plain);
            SCOPED_TRACE("type " + std::to_string(type) + (left ? " left-handed" : ""));
            // Every run is one number: two digits at most, never two numbers run together.
            for (const auto& [first, last] : runs)
                EXPECT_LE(last - first + 1, 17) << "numbers touch at x " << first << ".." << last;
            // Every fret keeps its number, where the frets close up too ("22 23 24", not "22 24").
            const std::vector<QRect>& ink = renderer().fretNumberInk();
            // One ink rectangle per fret from 0 to fretCount inclusive, hence fretCount + 1
            // entries.
            ASSERT_EQ(static_cast<int>(ink.size()), state.fretboard.fretCount + 1);
            for (std::size_t f = 0; f < ink.size(); ++f) {
                EXPECT_TRUE(QRect(0, 0, kViewWidth, kViewHeight).contains(ink[f])) << "fret " << f;
                // More than 100 in some channel means the number's glyph really shows within its
                // rectangle.
                EXPECT_GT(maxDifference(renderer().view(), plain, ink[f]), 100) << "no ink for fret " << f;
                if (f > 0) {
                    // Neighbouring frets are compared in order, so crowded high frets must still
                    // keep separate, non-overlapping rectangles.
                    EXPECT_FALSE(ink[f].intersects(ink[f - 1])) << "frets " << f - 1 << " and " << f;
                }
            }
        }
    }
}

TEST_F(FretboardFixture, LeftHandedMirrorsPictureAndMarkers)
{
    controller.setPolicy(pagePolicy(Page::Chords));
    controller.options().setFretNumbers(false);
    controller.showVoicing(kEmptyDisplayItem);
    // Taken right-handed with numbers off, so the only difference after mirroring is the board
    // itself.
    const QImage rightBoard = renderer().boardPicture().copy();
    controller.options().setLeftHanded(true);
    // Rows 30 to 159 of the view hold the board. mirrored(true, false) flips it horizontally only.
    EXPECT_EQ(renderer().view().copy(0, 30, 790, 130), rightBoard.mirrored(true, false));

    controller.options().setFretNumbers(true);
    controller.showVoicing(Voicing::parse(kCMajorOpen));
    const QImage bare = bareView();
    // bareView left the empty drawing shown, so redraw brings back the recorded voicing before it
    // is checked.
    controller.redraw();
    EXPECT_EQ(shownVoicing(state.display), Voicing::parse(kCMajorOpen));
    const GeometryRecord& r = state.fretboard.geometry.at(2, 1);
    const ViewPoint at = markerPoint(state.fretboard, 2, 1);
    // The marker point is mirrored from its right-handed left edge. For example, markerX 100 gives
    // 790 - 100 - 20 = 670.
    EXPECT_EQ(at.x, 790 - r.markerX - 20);
    renderer().buildMarker("C", false);
    const QImage expected = blendOver(bare, renderer().marker(), {at.x, at.y}, 255);
    EXPECT_LE(maxDifference(renderer().view(), expected, markerRect(at)), 2);
    EXPECT_GT(maxDifference(renderer().view(), bare, markerRect(at)), 40);
}

TEST_F(FretboardFixture, LeftHandedClickAt740OnTheHighStringHitsFretOne)
{
    controller.options().setLeftHanded(true);
    controller.setPolicy(pagePolicy(Page::FindChord));
    const GeometryRecord& r = state.fretboard.geometry.at(1, 1);
    // The two assertions place x 740 strictly inside the mirrored hit span of slot 1, fret 1, so
    // the click below must land on that position.
    ASSERT_LT(790 - r.hitRight, 740);
    ASSERT_LT(740, 790 - r.hitLeft);
    const QPoint at(740, (r.hitTop + r.hitBottom) / 2 + kViewOffset);
    QTest::mouseMove(&view, at);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
    // finderFrets is indexed by slot minus one. The display text lists slots from 7 down to 1,
    // each followed by a comma, so slot 1's fret comes last.
    EXPECT_EQ(state.finder.finderFrets[0], 1);
    EXPECT_EQ(state.display.mode, DisplayMode::FinderChord);
    EXPECT_EQ(displayItemText(state.display), "x,x,x,x,x,x,1,");
}

TEST_F(FretboardFixture, DrawingsRecordTheirModeAndRedrawRepeatsIt)
{
    controller.setPolicy(pagePolicy(Page::Chords));
    controller.showVoicing(Voicing::parse(kCMajorOpen));
    EXPECT_EQ(state.display.mode, DisplayMode::Chord);
    EXPECT_EQ(shownVoicing(state.display), Voicing::parse(kCMajorOpen));
    // Five keys, one per sounding string of the voicing; the muted slot 6 presses none.
    EXPECT_EQ(pressedKeys(state), (std::set<int>{24, 28, 31, 36, 40}));

    // A new dot style draws the same voicing again and leaves the keys as they were.
    const QImage dots = renderer().view().copy();
    // A dot style change draws the recorded voicing again: the picture changes while the recorded
    // voicing and keys stay the same.
    controller.options().setDotStyle(DotStyle::Notes);
    EXPECT_EQ(shownVoicing(state.display), Voicing::parse(kCMajorOpen));
    EXPECT_NE(renderer().view(), dots);
    EXPECT_EQ(pressedKeys(state), (std::set<int>{24, 28, 31, 36, 40}));

    // Each page records its own mode for drawNotes: Scales on the Scales page and Arpeggios on the
    // Arpeggios page.
    controller.setPolicy(pagePolicy(Page::Scales));
    controller.drawNotes(parseNoteList("C,E,G"));
    EXPECT_EQ(state.display.mode, DisplayMode::Scales);
    controller.setPolicy(pagePolicy(Page::Arpeggios));
    controller.drawNotes(parseNoteList("C,bE,G"));
    EXPECT_EQ(state.display.mode, DisplayMode::Arpeggios);
    EXPECT_EQ(displayItemText(state.display), "C,bE,G");
    controller.setPolicy(pagePolicy(Page::FindChord));
    // On the FindChord page drawNotes records nothing, and the overlay afterwards leaves the
    // recorded Arpeggios mode in place.
    controller.drawNotes(parseNoteList("D"));
    EXPECT_EQ(displayItemText(state.display), "C,bE,G") << "other pages leave the display as it was";
    controller.drawNotesOverlay(parseNoteList("D"));
    EXPECT_EQ(state.display.mode, DisplayMode::Arpeggios);

    // Redraw of an arpeggio: the same picture as drawing it afresh.
    controller.setPolicy(pagePolicy(Page::Arpeggios));
    controller.drawNotes(parseNoteList("C,bE,G"));
    const QImage fresh = renderer().view().copy();
    // The overlay is drawn on top but not recorded, so redraw repeats only the arpeggio and
    // matches the fresh picture exactly.
    controller.drawNotesOverlay(parseNoteList("D"));
    EXPECT_NE(renderer().view(), fresh);
    controller.redraw();
    EXPECT_EQ(renderer().view(), fresh) << firstDifference(renderer().view(), fresh);
}

TEST_F(FretboardFixture, ScaleDrawingHonoursMaskAndRangeAndTheOverlayIsFaintRed)
{
    controller.setPolicy(pagePolicy(Page::Scales));
    controller.options().setDotStyle(DotStyle::Dots);
    const QImage bare = bareView();
    // Frets 0 to 5 form the range. In the loop below, markers inside it are expected at full
    // opacity 255 and the A at fret 14 at 50.
    controller.setFretRange(0, 5);
    controller.drawNotes(parseNoteList("A"));
    // Slot 6 fret 5 is A (inside the range), slot 1 fret 5 is A (inside), slot 3 fret 14 is A (outside).
    renderer().buildMarker("A", true);
    const QImage marker = renderer().marker().copy();
    for (const auto& [slot, fret, opacity] : {std::tuple{6, 5, 255}, std::tuple{1, 5, 255}, std::tuple{3, 14, 50}}) {
        const ViewPoint at = markerPoint(state.fretboard, slot, fret);
        const QImage expected = blendOver(bare, marker, {at.x, at.y}, opacity);
        EXPECT_LE(maxDifference(renderer().view(), expected, markerRect(at)), 2) << slot << "/" << fret;
    }

    // String 5 switched off: its A is gone, the others stay.
    controller.toggleStringMask(5);
    EXPECT_EQ(state.display.stringMask, "1111011");
    const ViewPoint off = markerPoint(state.fretboard, 5, 0);
    EXPECT_EQ(maxDifference(renderer().view(), bare, markerRect(off)), 0);
    const ViewPoint on = markerPoint(state.fretboard, 1, 5);
    EXPECT_GT(maxDifference(renderer().view(), bare, markerRect(on)), 40);

    // The overlay: red discs at opacity 120 over what is shown.
    const QImage below = renderer().view().copy();
    controller.drawNotesOverlay(parseNoteList("A"));
    renderer().buildMarker("A", true, 255, true);
    const QImage expected = blendOver(below, renderer().marker(), {on.x, on.y}, 120);
    EXPECT_LE(maxDifference(renderer().view(), expected, markerRect(on)), 2);
    // The overlay is faint, so a smaller threshold than the usual 40 proves it was drawn.
    EXPECT_GT(maxDifference(renderer().view(), below, markerRect(on)), 20);
    EXPECT_EQ(displayItemText(state.display), "A");
}

TEST_F(FretboardFixture, StringMaskKeysAndReset)
{
    controller.setPolicy(pagePolicy(Page::Chords));
    // Toggling is ignored on the Chords page, so the mask stays all ones.
    controller.toggleStringMask(2);
    EXPECT_EQ(state.display.stringMask, "1111111") << "only on the Scales and Arpeggios pages";
    controller.setPolicy(pagePolicy(Page::Arpeggios));
    controller.toggleStringMask(2);
    EXPECT_EQ(state.display.stringMask, "1011111");
    controller.toggleStringMask(7);
    EXPECT_EQ(state.display.stringMask, "1011111") << "six strings: 7 is ignored";
    // Strings beyond the neck's count are ignored: type 6 is the four-string bass, and type 7
    // accepts string 7.
    controller.chooseFretboardType(6);
    controller.toggleStringMask(7);
    EXPECT_EQ(state.display.stringMask, "1011111") << "four-string bass: 7 is ignored";
    controller.chooseFretboardType(7);
    controller.toggleStringMask(7);
    EXPECT_EQ(state.display.stringMask, "1011110");
    controller.chooseFretboardType(8);
    controller.setFretRange(4, 9);
    // The reset restores every string and the full fret range, 0 to 24 here on type 8.
    controller.resetMaskAndRange();
    EXPECT_EQ(state.display.stringMask, "1111111");
    EXPECT_EQ(state.display.rangeStart, 0);
    EXPECT_EQ(state.display.rangeEnd, 24);
}

TEST_F(FretboardFixture, DraggingFromFretSevenToThreeSetsTheRangeLive)
{
    controller.setPolicy(pagePolicy(Page::Scales));
    controller.drawNotes(parseNoteList("C,D,E,F,G,A,B"));
    // Each step of the drag is counted as a redraw when the picture differs from the one before
    // it.
    int redraws = 0;
    QImage last = renderer().view().copy();
    const QPoint press = centreOf(3, 7);
    QTest::mouseMove(&view, press);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, press);
    // The press at fret 7 fixes the range end; every move to a lower fret on the same string moves
    // the range start with it.
    for (int fret = 6; fret >= 3; --fret) {
        QTest::mouseMove(&view, centreOf(3, fret));
        EXPECT_EQ(state.display.rangeStart, fret);
        EXPECT_EQ(state.display.rangeEnd, 7);
        if (renderer().view() != last)
            ++redraws;
        last = renderer().view().copy();
    }
    EXPECT_EQ(redraws, 4) << "each step of the drag redraws";
    // The release ends the drag without a mask toggle, because the pointer moved between press and
    // release.
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centreOf(3, 3));
    EXPECT_EQ(state.display.rangeStart, 3);
    EXPECT_EQ(state.display.rangeEnd, 7);
    EXPECT_EQ(state.display.stringMask, "1111111") << "a drag is not a click";
    EXPECT_FALSE(state.mouse.mouseDown);
}

TEST_F(FretboardFixture, AClickWithoutDragTogglesTheStringTwoLessOnTheBasses)
{
    controller.setPolicy(pagePolicy(Page::Scales));
    controller.drawNotes(parseNoteList("C,E,G"));
    // A press and release on the same position toggles that string: slot 5 clears the fifth
    // character, and a second click sets it again.
    click(5, 4);
    EXPECT_EQ(state.display.stringMask, "1111011");
    click(5, 4);
    EXPECT_EQ(state.display.stringMask, "1111111");

    controller.chooseFretboardType(6);
    // On the bass, the string toggled is the slot minus two: slot 3 is string 1, the first mask
    // character.
    click(3, 2); // the bass's G string
    EXPECT_EQ(state.display.stringMask, "0111111");
}

TEST_F(FretboardFixture, FindChordClicksSetMoveAndClearOneFretPerString)
{
    controller.setPolicy(pagePolicy(Page::FindChord));
    // The spy counts chordFinderChanged, which is emitted once for every click and once for the
    // clear.
    QSignalSpy finder(&controller, &FretboardController::chordFinderChanged);
    click(5, 3);
    EXPECT_EQ(state.finder.finderFrets[4], 3);
    EXPECT_EQ(displayItemText(state.display), "x,x,3,x,x,x,x,");
    EXPECT_EQ(state.display.degreeLabels, (DegreeLabelSet{{"1", "C"}, {"1", "C"}}));
    // A click on another fret of the same string moves that string's fret; a click on the fret
    // already held clears it to -1.
    click(5, 5);
    EXPECT_EQ(state.finder.finderFrets[4], 5);
    click(5, 5);
    EXPECT_EQ(state.finder.finderFrets[4], -1);
    EXPECT_EQ(finder.count(), 3);

    click(2, 1);
    click(4, 2);
    // Clearing empties every string, keeps the FinderChord mode and draws the empty board, as the
    // comparison with the bare view shows.
    controller.clearFretboard();
    EXPECT_EQ(state.finder.finderFrets, (std::array<int, 7>{-1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(state.display.mode, DisplayMode::FinderChord);
    EXPECT_EQ(displayItemText(state.display), "x,x,x,x,x,x,x,");
    EXPECT_EQ(finder.count(), 6);
    const QImage cleared = renderer().view().copy();
    const QImage bare = bareView();
    EXPECT_EQ(cleared, bare) << "no marker left: " << firstDifference(cleared, bare);
}

TEST_F(FretboardFixture, FindChordOnTheSevenStringReadsSlotSeven)
{
    // Type 8 has seven strings, so slot 7 exists and appears first in the display text.
    controller.chooseFretboardType(8);
    controller.setPolicy(pagePolicy(Page::FindChord));
    click(7, 2);
    EXPECT_EQ(displayItemText(state.display), "2,x,x,x,x,x,x,");
    // Slot 7 fret 2 of "E,B,G,D,A,E,B" is #C in octave 1.
    EXPECT_EQ(pressedKeys(state), (std::set<int>{13}));
}

TEST_F(FretboardFixture, FindScalePicksPositionsAndClearLeavesTheRootLabel)
{
    const QImage bare = bareView();
    // With the scale finder shown on the FindChord page, clicks pick notes instead of frets.
    controller.setPolicy(pagePolicy(Page::FindChord));
    controller.setFindScaleShown(true);
    QSignalSpy finder(&controller, &FretboardController::scaleFinderChanged);
    click(1, 0);
    // Both open strings sound E, so the picked note list holds E once while both positions show
    // markers.
    click(6, 0);
    EXPECT_EQ(state.finder.pickedNotes, (TextList{"E"}));
    EXPECT_EQ(state.display.mode, DisplayMode::SelectedNotes);
    EXPECT_EQ(displayItemText(state.display), "E");
    for (int slot : {1, 6})
        EXPECT_GT(maxDifference(renderer().view(), bare, markerRect(markerPoint(state.fretboard, slot, 0))), 40);
    EXPECT_EQ(maxDifference(renderer().view(), bare, markerRect(markerPoint(state.fretboard, 4, 2))), 0)
        << "an E that was not picked";
    // The two picked positions press two keys, one for each octave of E.
    EXPECT_EQ(pressedKeys(state), (std::set<int>{16, 40}));

    // Auto fill: every E faint, the picked ones full.
    controller.options().setAutoFillNotes(true);
    renderer().buildMarker("E", true);
    const QImage marker = renderer().marker().copy();
    const ViewPoint faint = markerPoint(state.fretboard, 4, 2);
    EXPECT_LE(maxDifference(renderer().view(), blendOver(bare, marker, {faint.x, faint.y}, 130), markerRect(faint)), 2);
    controller.options().setAutoFillNotes(false);

    // The clear empties the picks but leaves the root in the degree labels. The spy counts 3: two
    // clicks and the clear.
    controller.clearFretboard();
    EXPECT_TRUE(state.finder.pickedNotes.empty());
    EXPECT_EQ(state.display.degreeLabels, (DegreeLabelSet{{"1", "C"}}));
    EXPECT_EQ(displayItemText(state.display), "");
    EXPECT_EQ(finder.count(), 3);
}

TEST_F(FretboardFixture, TheCapoDimsWhatItCoversAndNothingThereIsPlayed)
{
    controller.setPolicy(pagePolicy(Page::FindChord));
    const QImage bare = bareView();
    click(1, 1);
    ASSERT_EQ(state.finder.finderFrets[0], 1);
    QSignalSpy capo(&controller, &FretboardController::capoChanged);
    // Setting the capo emits capoChanged once and lets go of the fret held at 1, because it now
    // lies under the capo.
    controller.setCapo(3);
    EXPECT_EQ(capo.count(), 1);
    EXPECT_EQ(state.finder.finderFrets[0], -1) << "a fret under the capo is let go";

    // The open strings and frets 1 and 2 are dimmed; fret 5 is as it was.
    const QImage capoView = bareView();
    // Sums the grey value over an area. The condition sum * 10 < bare * 7 requires the area to be
    // below 70 percent of its uncovered brightness.
    const auto brightness = [](const QImage& image, QRect area) {
        long sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum;
    };
    for (int fret : {0, 1, 2}) {
        const QRect area = markerRect(markerPoint(state.fretboard, 3, fret));
        EXPECT_LT(brightness(capoView, area) * 10, brightness(bare, area) * 7) << "fret " << fret;
    }
    EXPECT_EQ(maxDifference(capoView, bare, markerRect(markerPoint(state.fretboard, 3, 5))), 0);

    // Clicks under the capo pick nothing; the open string sounds at the capo.
    click(1, 2);
    EXPECT_EQ(state.finder.finderFrets[0], -1);
    click(1, 3);
    EXPECT_EQ(state.finder.finderFrets[0], 3);
    // With the capo at 3, the open string and fret 3 sound the same note, so open positions sound
    // at the capo.
    EXPECT_EQ(state.model.noteAt(6, 0), "G");
    EXPECT_EQ(state.model.noteAt(6, 3), "G");

    // A scale is drawn from the capo up only.
    controller.setPolicy(pagePolicy(Page::Scales));
    // All twelve notes would mark every position; frets 0 to 2 stay as in the capo picture, so the
    // scale starts at the capo.
    controller.drawNotes(parseNoteList("E,F,#F,G,#G,A,#A,B,C,#C,D,#D"));
    for (int fret : {0, 1, 2})
        EXPECT_EQ(maxDifference(renderer().view(), capoView, markerRect(markerPoint(state.fretboard, 1, fret))), 0)
            << "fret " << fret;
    EXPECT_GT(maxDifference(renderer().view(), capoView, markerRect(markerPoint(state.fretboard, 1, 4))), 40);

    // A tuning change keeps the capo.
    controller.selectTuning(16);
    EXPECT_EQ(controller.capo(), 3);
    // A capo of 13 is refused with an exception.
    EXPECT_THROW(controller.setCapo(13), std::out_of_range);
}

TEST_F(FretboardFixture, ClearFretboardDoesNothingOutsideTheFinderPage)
{
    controller.setPolicy(pagePolicy(Page::FindChord));
    click(5, 3);
    // Switching to the Chords page makes clearFretboard do nothing, so the fret held on slot 5
    // stays at 3.
    controller.setPolicy(pagePolicy(Page::Chords));
    controller.clearFretboard();
    EXPECT_EQ(state.finder.finderFrets[4], 3);
}

TEST_F(FretboardFixture, HoverMarkerFollowsHidesAndStaysWithinACell)
{
    QTest::mouseMove(&view, centreOf(3, 5));
    const ViewPoint at = markerPoint(state.fretboard, 3, 5);
    // The hover sprite is placed at the same point a drawn marker would use.
    EXPECT_EQ(renderer().hoverPosition(), QPoint(at.x, at.y));
    const QImage c = renderer().hoverImage().copy();

    // Within the same cell nothing changes.
    QTest::mouseMove(&view, centreOf(3, 5) + QPoint(2, 1));
    EXPECT_EQ(renderer().hoverPosition(), QPoint(at.x, at.y));
    EXPECT_EQ(renderer().hoverImage(), c);

    // Above the strings there is no position: the marker goes away.
    QTest::mouseMove(&view, QPoint(400, 3));
    // Row 3 lies in the number band, where no position exists, so the hover x goes negative.
    EXPECT_LT(renderer().hoverPosition().x(), 0);

    // enter and leave switch only the hover's visibility.
    controller.pointer().enter();
    EXPECT_TRUE(renderer().hoverVisible());
    controller.pointer().leave();
    EXPECT_FALSE(renderer().hoverVisible());
}

TEST_F(FretboardFixture, HoverOverAnOpenStringSpellsItAsTuned)
{
    // Every string tuned a half step down, spelled with flats; slot 7 is unused.
    state.model.setTuning(Tuning::parse("bE,bB,bG,bD,bA,bE,x"));
    QTest::mouseMove(&view, centreOf(1, 0));
    EXPECT_TRUE(state.mouse.tuningSpelling);
    const QImage open = renderer().hoverImage().copy();
    // The fretted #D on slot 2 (fret 5), with no labels, uses the same flat cell.
    QTest::mouseMove(&view, centreOf(2, 5));
    // Fretted positions do not set tuningSpelling, yet with no labels the sprite equals the open
    // string's flat one.
    EXPECT_FALSE(state.mouse.tuningSpelling);
    EXPECT_EQ(renderer().hoverImage(), open);
    // Labelled as #D it takes the sharp cell.
    controller.setDegreeLabels({{"1", "#D"}});
    // The pointer leaves the cell first, because a move within the same cell does not rebuild the
    // sprite.
    QTest::mouseMove(&view, centreOf(3, 5));
    QTest::mouseMove(&view, centreOf(2, 5));
    EXPECT_NE(renderer().hoverImage(), open);
}

TEST_F(FretboardFixture, RightClickOpensTheSaveMenuAndChangesNothing)
{
    controller.setPolicy(pagePolicy(Page::FindChord));
    const auto frets = state.finder.finderFrets;
    const std::string item = displayItemText(state.display);
    // A right click opens the menu instead of acting on the position under it, so the finder and
    // display stay as they were.
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, centreOf(5, 3));
    QMenu* menu = view.findChild<QMenu*>("fretboardMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Save fretboard image");
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Save fretboard image at 2\u00d7"));
    // Each asks for the picture at its own ratio.
    std::vector<qreal> asked;
    // Each action emits saveImageRequested with its scale, 1 and 2, in the order triggered.
    QObject::connect(&controller, &FretboardController::saveImageRequested,
                     [&](qreal ratio) { asked.push_back(ratio); });
    menu->actions()[0]->trigger();
    menu->actions()[1]->trigger();
    EXPECT_EQ(asked, (std::vector<qreal>{1, 2}));
    menu->hide();
    EXPECT_EQ(state.finder.finderFrets, frets);
    EXPECT_EQ(displayItemText(state.display), item);
    EXPECT_FALSE(state.mouse.mouseDown);
}

TEST_F(FretboardFixture, KeyLabelsFollowTheDotStyle)
{
    controller.setPolicy(pagePolicy(Page::Chords));
    controller.setDegreeLabels({{"1", "C"}, {"3", "E"}, {"5", "G"}});
    controller.showVoicing(Voicing::parse(kCMajorOpen));
    // The labels picture stays black until key names are switched on.
    EXPECT_TRUE(isBlack(renderer().keyLabels())) << "no labels unless asked for";
    controller.options().setKeyNames(true);
    // An 18 by 18 square at x keyLeft(28) and row 121, where the label for this key sits.
    const QRect belowE(keyLeft(28), 121, 18, 18); // white key: the label is under it
    const QImage notes = renderer().keyLabels().copy(belowE);
    EXPECT_FALSE(isBlack(notes)) << "E is labelled";
    controller.options().setDotStyle(DotStyle::Degrees);
    EXPECT_NE(renderer().keyLabels().copy(belowE), notes) << "E becomes 3";
    // The strip shows the pressed picture of the key.
    const QImage strip = renderer().keyboardImage();
    // Row 100 of the strip is compared with row 88 of a key picture, so key pictures sit 12 rows
    // lower in the strip. The pressed key shows its pressed picture, and its neighbour the
    // unpressed one.
    EXPECT_EQ(strip.pixel(keyLeft(28) + 9, 100), keyPicture(4, true).pixel(9, 88));
    EXPECT_EQ(strip.pixel(keyLeft(29) + 9, 100), keyPicture(5, false).pixel(9, 88));
}

TEST_F(FretboardFixture, TypeChangeSwitchesPictureGeometryAndTuning)
{
    // Row 16 of the guitar tuning list; the model keeps its strings from slot 1 to slot 7, with x
    // for an unused slot.
    controller.selectTuning(16); // Drop D
    controller.chooseFretboardType(2);
    EXPECT_EQ(state.model.tuning().text(), "E,B,G,D,A,D,x") << "between guitars the tuning stays";
    const QImage gibson = renderer().boardPicture().copy();
    controller.chooseFretboardType(3);
    EXPECT_EQ(state.model.tuning().text(), "E,B,G,D,A,D,x");
    EXPECT_NE(renderer().boardPicture(), gibson) << "Country has its own picture";

    controller.setPolicy(pagePolicy(Page::FindChord));
    click(5, 3);
    ASSERT_FALSE(pressedKeys(state).empty());
    // The bass switches to its own tuning list. The finder is emptied and its key released, and
    // only slots 3 to 6 remain.
    controller.chooseFretboardType(6);
    EXPECT_TRUE(pressedKeys(state).empty()) << "the emptied finder leaves no key down";
    EXPECT_EQ(state.model.tuning().text(), "x,x,G,D,A,E,x");
    EXPECT_EQ(state.fretboard.firstSlot, 3);
    EXPECT_EQ(state.fretboard.lastSlot, 6);
    EXPECT_EQ(state.finder.finderFrets[4], -1);
    controller.chooseFretboardType(0);
    EXPECT_EQ(state.model.tuning().text(), "E,B,G,D,A,E,x");

    controller.chooseFretboardType(4);
    // Type 4 has 19 frets, so its geometry has nothing at fret 20.
    EXPECT_EQ(state.fretboard.fretCount, 19);
    EXPECT_TRUE(state.fretboard.geometry.at(1, 20).empty());
}

TEST_F(FretboardFixture, TypeChangesReselectATuningOfTheNewList)
{
    struct Step {
        int type;
        int row;
        const char* tuning;
    };
    controller.selectTuning(29); // DadGad
    // Each step gives the neck type, the tuning row expected afterwards, and the model's text for
    // that tuning.
    const Step steps[] = {
        {2, 29, "D,A,G,D,A,D,x"}, // Fender light -> Gibson keeps DadGad
        {5, 29, "D,A,G,D,A,D,x"}, // and so does every six-string neck
        {6, 6, "x,x,G,D,A,E,x"},  // Bass: Bass 4 Standard
        {2, 14, "E,B,G,D,A,E,x"}, // back to a guitar: Standard
        {7, 10, "x,x,G,D,A,E,B"}, // five-string bass: Bass 5 Standard
        {8, 0, "E,B,G,D,A,E,B"},  // seven-string guitar: 7 String Standard
        {0, 14, "E,B,G,D,A,E,x"},
    };
    QSignalSpy tunings(&controller, &FretboardController::tuningChanged);
    for (const Step& s : steps) {
        // Every type change emits tuningChanged with the selected row; takeLast reads the newest
        // emission.
        controller.chooseFretboardType(s.type);
        EXPECT_EQ(state.fretboard.tuningRow, s.row) << s.type;
        EXPECT_EQ(state.model.tuning().text(), s.tuning) << s.type;
        ASSERT_FALSE(tunings.isEmpty());
        EXPECT_EQ(tunings.takeLast().at(0).toInt(), s.row);
    }
    // A row of another instrument's list is refused and changes nothing.
    EXPECT_THROW(controller.selectTuning(6), std::out_of_range);
    EXPECT_THROW(controller.selectTuning(57), std::out_of_range);
    EXPECT_EQ(state.model.tuning().text(), "E,B,G,D,A,E,x");
    EXPECT_EQ(state.fretboard.tuningRow, 14);
}

// A shown voicing keeps its frets: the open low string now sounds D, and its key, label and
// marker follow.
TEST_F(FretboardFixture, ATuningChangeKeepsTheFretsOfAVoicingAndFollowsItsNotes)
{
    controller.setPolicy(pagePolicy(Page::Chords));
    controller.setRoot("E");
    controller.setDegreeLabels(makeDegreeLabelSet("1,3,5", "E"));
    controller.options().setDotStyle(DotStyle::Notes);
    const std::string eMajor = "0 2 2 1 0 0 ";
    // The tokens run from slot 6 to slot 1, so the low string is open.
    controller.showVoicing(Voicing::parse(eMajor));
    const QRect lowOpen = markerRect(markerPoint(state.fretboard, 6, 0));
    const QImage before = renderer().view().copy();
    EXPECT_TRUE(pressedKeys(state).count(keyIndex("E", 1)));

    QSignalSpy shown(&controller, &FretboardController::voicingDrawn);
    // The tuning change keeps the frets, recomputes the notes and labels, and emits voicingDrawn
    // once.
    controller.selectTuning(16); // Drop D
    EXPECT_EQ(state.display.mode, DisplayMode::Chord);
    EXPECT_EQ(displayItemText(state.display), eMajor) << "the frets stay";
    EXPECT_EQ(join(state.model.voicingNotes(shownVoicing(state.display))), "E,B,#G,E,B,D");
    // Against the root E, D is a minor seventh, hence b7.
    EXPECT_EQ(degreeOf(state.display.degreeLabels, "D"), "b7") << "labels follow the notes sounded";
    EXPECT_TRUE(pressedKeys(state).count(keyIndex("D", 1)));
    EXPECT_FALSE(pressedKeys(state).count(keyIndex("E", 1))) << "the keys of the old low string are released";
    EXPECT_EQ(shown.count(), 1) << "the chord page hears of the new notes";
    const QImage after = renderer().view().copy();
    EXPECT_GT(maxDifference(before, after, lowOpen), 40) << "the marker of the low string now reads D";
    EXPECT_GT(maxDifference(bareView(), after, lowOpen), 40) << "and is still drawn there";
    const QRect highOpen = markerRect(markerPoint(state.fretboard, 1, 0));
    // The high string's tuning did not change, so its open marker is pixel for pixel the same.
    EXPECT_EQ(maxDifference(before, after, highOpen), 0) << firstDifference(before, after);
}

TEST_F(FretboardFixture, ATuningChangeRenamesPicksAndRedrawsScales)
{
    // Find Scale: the pick on the open low string is renamed.
    controller.setPolicy(pagePolicy(Page::FindScale));
    controller.setFindScaleShown(true);
    // Open low E and fret 3 on the high string, picked as E and G.
    click(6, 0);
    click(1, 3);
    EXPECT_EQ(join(state.finder.pickedNotes), "E,G");
    // Half a step down renames the picks to the notes the same positions now sound, and the picks
    // stay on their positions.
    controller.selectTuning(15); // half a step down
    EXPECT_EQ(join(state.finder.pickedNotes), "bE,bG");
    EXPECT_EQ(displayItemText(state.display), "bE,bG");
    // pickFlags is indexed [slot - 1][fret], so [5][0] is the open low string.
    EXPECT_TRUE(state.finder.pickFlags[5][0]) << "the positions stay picked";

    // A scale keeps its notes and is placed on the new open strings.
    controller.selectTuning(14);
    controller.setPolicy(pagePolicy(Page::Scales));
    const QImage bare = bareView();
    controller.drawNotes(parseNoteList("E"));
    const QRect lowOpen = markerRect(markerPoint(state.fretboard, 6, 0));
    const QRect lowSecond = markerRect(markerPoint(state.fretboard, 6, 2));
    EXPECT_GT(maxDifference(bare, renderer().view(), lowOpen), 40);
    EXPECT_EQ(maxDifference(bare, renderer().view(), lowSecond), 0);
    // The scale keeps the note E but is placed again: the open low string now sounds D, and E
    // moves to its fret 2.
    controller.selectTuning(16);
    EXPECT_EQ(state.display.mode, DisplayMode::Scales);
    EXPECT_EQ(displayItemText(state.display), "E");
    EXPECT_EQ(maxDifference(bare, renderer().view(), lowOpen), 0) << "open D is not an E";
    EXPECT_GT(maxDifference(bare, renderer().view(), lowSecond), 40) << "fret 2 of the D string is";
}

TEST_F(FretboardFixture, OptionsPageControlsAndControllerStayInStep)
{
    // The page is built on the controller, and its widgets are found by object name.
    OptionsPage page(&controller);
    auto* dots = page.findChild<QWidget*>("dotsGroup");
    ASSERT_NE(dots, nullptr);
    ASSERT_NE(page.findChild<QWidget*>("fretboardTypeGroup"), nullptr);
    ASSERT_NE(page.findChild<QWidget*>("displayGroup"), nullptr);
    auto* keyboard = page.findChild<QCheckBox*>("keyboardBox");
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->text(), "keyboard");
    EXPECT_TRUE(keyboard->isChecked());

    // Space: dots -> notes -> degrees -> dots, the radio group moving with it.
    QSignalSpy styles(&controller.options(), &FretboardOptions::dotStyleChanged);
    // nextDotStyle cycles the style ids 1, 2, 0. The page's radio group follows each step, and
    // every step emits dotStyleChanged.
    for (int expected : {1, 2, 0}) {
        controller.options().nextDotStyle();
        EXPECT_EQ(static_cast<int>(state.display.dotStyle), expected);
        EXPECT_EQ(page.dotButtons()->checkedId(), expected);
    }
    EXPECT_EQ(styles.count(), 3);

    // The check box and the title bar's toggle reach the same handler, once per change.
    QSignalSpy shown(&controller.options(), &FretboardOptions::keyboardShownChanged);
    keyboard->click();
    EXPECT_FALSE(state.fretboard.keyboardShown);
    // Setting the value already set emits nothing, so the count stays 1. Setting it back to true
    // checks the box again and emits a second time.
    controller.options().setKeyboardShown(false);
    EXPECT_EQ(shown.count(), 1);
    controller.options().setKeyboardShown(true);
    EXPECT_TRUE(keyboard->isChecked());
    EXPECT_EQ(shown.count(), 2);

    // Type buttons use type ids. Type 8 is the seven-string neck, whose last slot is 7.
    page.fretboardTypeButtons()->button(8)->click();
    EXPECT_EQ(state.fretboard.type, 8);
    EXPECT_EQ(state.fretboard.lastSlot, 7);
    page.findChild<QCheckBox*>("leftHandedBox")->click();
    EXPECT_TRUE(state.fretboard.leftHanded);
    page.findChild<QCheckBox*>("fretNumbersBox")->click();
    EXPECT_FALSE(state.fretboard.fretNumbers);
    page.findChild<QCheckBox*>("keyNamesBox")->click();
    EXPECT_TRUE(state.fretboard.keyNames);
}

TEST_F(FretboardFixture, TheTuningListSelectsByNameAndFollowsTheFretboard)
{
    OptionsPage page(&controller);
    StringGrid* list = page.tuningList();
    ASSERT_EQ(list, page.findChild<StringGrid*>("tuningList"));
    // cell takes the column first and then the row. The list holds 43 rows for guitars.
    EXPECT_EQ(list->rowCount(), 43);
    EXPECT_EQ(list->cell(0, 0), "Standard");
    EXPECT_EQ(list->cell(2, 1), "bE,bA,bD,bG,bB,bE");
    EXPECT_EQ(list->cell(1, 42), "bass 6 ");
    EXPECT_EQ(list->currentCell(), QPoint(0, 0));
    EXPECT_EQ(page.tuningCaption()->text(), "Tuning:   Standard    E,A,D,G,B,E");
    EXPECT_FALSE(page.tuningScrollBar()->isHidden()) << "43 rows scroll";

    // A click on a category or a note list selects nothing and changes nothing.
    page.show();
    // The row is scrolled to the top first so that cellRect returns a rectangle for it, and the
    // click goes to that cell's centre.
    auto clickCell = [list](int column, int row) {
        list->setTopRow(row);
        const QRect cell = *list->cellRect(column, row);
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    // Clicks in columns 1 and 2 select nothing, so the tuning and the current cell stay as they
    // were.
    clickCell(1, 2);
    clickCell(2, 2);
    EXPECT_EQ(state.model.tuning().text(), "E,B,G,D,A,E,x");
    EXPECT_EQ(list->currentCell(), QPoint(0, 0));

    // A click on a name in column 0 selects that row's tuning. The caption lists its notes from
    // low to high, the reverse of the model's text.
    clickCell(0, 2); // Drop D
    EXPECT_EQ(state.fretboard.tuningRow, 16);
    EXPECT_EQ(state.model.tuning().text(), "E,B,G,D,A,D,x");
    EXPECT_EQ(list->currentCell(), QPoint(0, 2));
    EXPECT_EQ(page.tuningCaption()->text(), "Tuning:   Drop D    D,A,D,G,B,E");

    // Type changes refill the list and select its row as a click would.
    page.fretboardTypeButtons()->button(2)->click();
    EXPECT_EQ(list->currentCell(), QPoint(0, 2)) << "Gibson keeps Drop D";
    // The bass list has 4 rows. The selection returns to row 0, and the scroll bar hides because
    // all rows fit.
    page.fretboardTypeButtons()->button(6)->click();
    EXPECT_EQ(list->rowCount(), 4);
    EXPECT_EQ(list->cell(0, 2), "Bass 4 Tenor");
    EXPECT_EQ(list->currentCell(), QPoint(0, 0));
    EXPECT_EQ(page.tuningCaption()->text(), "Tuning:   Bass 4 Standard    E,A,D,G");
    EXPECT_TRUE(page.tuningScrollBar()->isHidden());
    clickCell(0, 2);
    EXPECT_EQ(state.model.tuning().text(), "x,x,C,G,D,A,x");
    page.fretboardTypeButtons()->button(8)->click();
    EXPECT_EQ(list->rowCount(), 6);
    EXPECT_EQ(list->cell(0, 5), "Bass 7");
    EXPECT_EQ(page.tuningCaption()->text(), "Tuning:   7 String Standard    B,E,A,D,G,B,E");
    // The guitar list returns with its 43 rows, and row 0 is selected after the seven-string neck.
    page.fretboardTypeButtons()->button(2)->click();
    EXPECT_EQ(list->rowCount(), 43);
    EXPECT_EQ(list->currentCell(), QPoint(0, 0)) << "back from the seven-string: Standard";
    EXPECT_EQ(page.tuningCaption()->text(), "Tuning:   Standard    E,A,D,G,B,E");

    // The scroll bar and the list move together.
    page.tuningScrollBar()->setPosition(20);
    EXPECT_EQ(list->topRow(), 20);
    list->setTopRow(5);
    EXPECT_EQ(page.tuningScrollBar()->position(), 5);
}

} // namespace
} // namespace fretlore

namespace fretlore {
namespace {

TEST(FretboardTeardown, WidgetsMayGoBeforeTheController)
{
    DrawingState state;
    auto* view = new FretboardView;
    auto* keys = new KeyboardStrip;
    // The controller gets the same state and widgets as the fixture's. Here the widgets are
    // deleted before it.
    auto controller = std::make_unique<FretboardController>(state, view, keys);
    delete view;
    delete keys;
    // The drawing goes only into the controller's own pictures, and view() reports the deleted
    // widget as null.
    controller->showVoicing(Voicing::parse("x 3 2 0 1 0")); // draws into its pictures only
    EXPECT_EQ(controller->view(), nullptr);
    // The controller is destroyed last, after both widgets are gone.
    controller.reset();
}

} // namespace
} // namespace fretlore
