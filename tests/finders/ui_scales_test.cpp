// The Scales page and the Scale to Chords panel driven as a user drives them, in the assembled main
// window: the page buttons, the scale family labels, the root buttons and the table, checked on the
// state, the widgets and the pixels of the fretboard view.

#include "app/assemble.h"
#include "app/main_window.h"
#include "app/picture_button.h"
#include "app/preferences.h"
#include "finders/qt/scale_chords_grid.h"
#include "finders/qt/scale_chords_panel.h"
#include "finders/qt/scales_page.h"
#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"
#include "widgets/family_accordion.h"
#include "widgets/formula_panel.h"
#include "widgets/gauge_bar.h"
#include "widgets/string_grid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace fretlore {
namespace {

// Rows of the basic chord list in the table.
constexpr int kMajRow = 1;
constexpr int kMinorRow = 4;

class ScalesPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parts = assemble(window, preferences);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        page = window.findChild<ScalesPage*>();
        ASSERT_NE(page, nullptr);
    }

    // The controller detaches from the view and the strip when it goes; it must go before them.
    void TearDown() override { delete parts.fretboard; }

    const DrawingState& state() const { return window.state(); }
    FretboardRenderer& renderer() { return parts.fretboard->renderer(); }
    ScaleChordsPanel* panel() { return page->scaleChords(); }
    ScaleChordsGrid* table() { return panel()->grid(); }

    void pressButton(const char* name)
    {
        auto* button = window.findChild<PictureButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void showScales() { pressButton("scalesPageButton"); }
    void showScaleToChords() { pressButton("scaleToChordsPageButton"); }

    void clickLabel(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center()); }

    // Opens the scale's family when it is closed and clicks the scale's label.
    void chooseScale(const QString& name)
    {
        QLabel* label = page->accordion()->findMember(name);
        ASSERT_NE(label, nullptr) << name.toStdString();
        const int family = page->accordion()->familyOf(label);
        if (!page->accordion()->isExpanded(family))
            clickLabel(page->accordion()->headerLabel(family));
        clickLabel(label);
    }

    void pressOnCell(int column, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        const auto rect = table()->cellRect(column, row);
        ASSERT_TRUE(rect.has_value()) << column << "," << row;
        QTest::mouseClick(table()->childAt(rect->center()), button, Qt::NoModifier,
                          table()->childAt(rect->center())->mapFrom(table(), rect->center()));
    }

    // The colour the table shows near the lower right corner of a cell, clear of its text.
    QColor cellBackground(int column, int row)
    {
        const auto rect = table()->cellRect(column, row);
        EXPECT_TRUE(rect.has_value());
        return table()->grab().toImage().pixelColor(rect->bottomRight() - QPoint(3, 2));
    }

    // The largest channel difference between two pictures in the middle of a position's marker,
    // clear of the markers on the neighbouring strings.
    int markerDifference(const QImage& a, const QImage& b, int slot, int fret)
    {
        const ViewPoint at = markerPoint(state().fretboard, slot, fret);
        const int mid = kMarkerPixels / 2;
        int worst = 0;
        for (int y = at.y + mid - 4; y < at.y + mid + 4; ++y)
            for (int x = at.x + mid - 4; x < at.x + mid + 4; ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
            }
        return worst;
    }

    // The view with the bare board under the markers.
    QImage bareView()
    {
        QImage bare = renderer().view().copy();
        QPainter p(&bare);
        p.drawImage(0, kViewOffset, renderer().boardPicture());
        return bare;
    }

    Preferences preferences;
    MainWindow window;
    Parts parts;
    ScalesPage* page = nullptr;
};

TEST_F(ScalesPageTest, FirstVisitShowsMajorIonianOnTheRoot)
{
    showScales();
    EXPECT_TRUE(isScalePage(window.page()));
    EXPECT_EQ(state().display.mode, DisplayMode::Scales);
    EXPECT_EQ(displayItemText(state().display), "C,D,E,F,G,A,B");
    EXPECT_EQ(page->currentScale(), QStringLiteral("Major (Ionian)"));
    EXPECT_TRUE(panel()->isHidden());
    EXPECT_EQ(page->caption()->text(), QStringLiteral("C Major (Ionian)"));

    const QStringList formula = {QStringLiteral("Formula in degrees of Major scale"),
                                 QStringLiteral("1,2,3,4,5,6,7"),
                                 QStringLiteral("Formula in degrees of Chromatic scale"),
                                 QStringLiteral("1,3,5,6,8,10,12"),
                                 QStringLiteral("Formula in  half-steps (frets)"),
                                 QStringLiteral("2,2,1,2,2,2,1"),
                                 QStringLiteral("Notes"),
                                 QStringLiteral("C,D,E,F,G,A,B")};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(page->formulaPanel()->cell(0, row), formula[row]) << row;

    // Under A two scales, then a one-pixel separator before B; no separator after the last group.
    StringGrid* equivalent = page->equivalentGrid();
    ASSERT_EQ(equivalent->rowCount(), 14);
    EXPECT_EQ(equivalent->cell(0, 10), QStringLiteral("A"));
    EXPECT_EQ(equivalent->cell(1, 10), QStringLiteral("Aeolian (Natural minor)"));
    EXPECT_EQ(equivalent->cell(1, 11), QStringLiteral("Ethiopian"));
    EXPECT_EQ(equivalent->rowHeight(12), 1);
    EXPECT_EQ(equivalent->cell(1, 13), QStringLiteral("Locrian"));
    EXPECT_EQ(equivalent->rowHeight(13), 16);
    EXPECT_FALSE(page->equivalentBar()->isVisible());

    // No scale label has been clicked: none of them is red.
    FamilyAccordion* accordion = page->accordion();
    for (int family = 0; family < accordion->familyCount(); ++family)
        for (int member = 0; member < accordion->memberCount(family); ++member)
            EXPECT_NE(FamilyAccordion::textColour(accordion->memberLabel(family, member)),
                      FamilyAccordion::kCurrentColour);
}

TEST_F(ScalesPageTest, ScaleClickDrawsTheScaleAndFillsThePanels)
{
    showScaleToChords();
    chooseScale(QStringLiteral("Dorian"));
    QLabel* dorian = page->accordion()->findMember(QStringLiteral("Dorian"));
    EXPECT_EQ(FamilyAccordion::textColour(dorian), FamilyAccordion::kCurrentColour);
    EXPECT_EQ(state().display.mode, DisplayMode::Scales);
    EXPECT_EQ(displayItemText(state().display), "C,D,bE,F,G,A,bB");
    EXPECT_EQ(page->caption()->text(), QStringLiteral("C Dorian"));
    EXPECT_EQ(panel()->caption()->text(), QStringLiteral("Chords from C Dorian"));
    ASSERT_EQ(table()->columnCount(), 7);
    EXPECT_EQ(table()->cell(2, 0), QStringLiteral("bE"));
    EXPECT_EQ(table()->cell(2, kMajRow), QStringLiteral("bEmaj"));
    EXPECT_TRUE(panel()->fitFlag(2, kMajRow));

    // bE on the B string at fret 4 is drawn, E at fret 5 is not.
    const QImage bare = bareView();
    EXPECT_GT(markerDifference(renderer().view(), bare, 2, 4), 40);
    EXPECT_EQ(markerDifference(renderer().view(), bare, 2, 5), 0);

    // Another scale takes over the red.
    chooseScale(QStringLiteral("Lydian"));
    EXPECT_EQ(FamilyAccordion::textColour(dorian), QColor(Qt::white));
    EXPECT_EQ(FamilyAccordion::textColour(page->accordion()->findMember(QStringLiteral("Lydian"))),
              FamilyAccordion::kCurrentColour);
}

TEST_F(ScalesPageTest, ScaleKeepsToTheStringMaskAndFretRange)
{
    showScales();
    QTest::keyClick(&window, Qt::Key_2);
    EXPECT_EQ(state().display.stringMask, "1011111");
    parts.fretboard->setFretRange(3, 8);
    parts.fretboard->redraw();
    const QImage bare = bareView();
    // C on the switched-off B string stays away; F on the high E string is drawn, faint outside the range.
    EXPECT_EQ(markerDifference(renderer().view(), bare, 2, 1), 0);
    EXPECT_EQ(markerDifference(renderer().view(), bare, 2, 3), 0);
    const int inside = markerDifference(renderer().view(), bare, 1, 5);
    const int outside = markerDifference(renderer().view(), bare, 1, 1);
    EXPECT_GT(inside, 40);
    EXPECT_GT(outside, 0);
    EXPECT_LT(outside, inside / 2);
}

TEST_F(ScalesPageTest, FittingChordLiesOverTheScaleAtOpacity120)
{
    showScaleToChords();
    const QImage scaleView = renderer().view().copy();
    EXPECT_TRUE(table()->cell(1, kMinorRow) == QStringLiteral("Dm") && panel()->fitFlag(1, kMinorRow));

    pressOnCell(1, kMinorRow);
    EXPECT_EQ(state().display.mode, DisplayMode::Scales) << "an overlay records nothing";
    EXPECT_EQ(displayItemText(state().display), "C,D,E,F,G,A,B");

    // D on the B string at fret 3: the red overlay disc at 120 over the scale's marker.
    renderer().buildMarker("D", true, 255, true);
    const ViewPoint at = markerPoint(state().fretboard, 2, 3);
    QImage expected = scaleView.copy();
    {
        QPainter p(&expected);
        p.setOpacity(120 / 255.0);
        p.drawImage(at.x, at.y, renderer().marker());
    }
    EXPECT_LE(markerDifference(renderer().view(), expected, 2, 3), 2);
    EXPECT_GT(markerDifference(renderer().view(), scaleView, 2, 3), 20);
    const QColor centre = renderer().view().pixelColor(at.x + kMarkerPixels / 2, at.y + kMarkerPixels / 2);
    EXPECT_GT(centre.red(), centre.green() + 40);
    EXPECT_GT(centre.red(), centre.blue() + 40);
    // C is no note of Dm: its marker stays as the scale drew it.
    EXPECT_EQ(markerDifference(renderer().view(), scaleView, 2, 1), 0);

    // The next redraw brings back the scale alone.
    parts.fretboard->redraw();
    EXPECT_EQ(markerDifference(renderer().view(), scaleView, 2, 3), 0);
}

TEST_F(ScalesPageTest, DimCellOnlyRedrawsTheScale)
{
    showScaleToChords();
    const QImage scaleView = renderer().view().copy();
    const QImage scaleKeys = renderer().keyboardImage().copy();
    pressOnCell(1, kMinorRow); // Dm fits: an overlay
    ASSERT_NE(renderer().view(), scaleView);

    ASSERT_FALSE(panel()->fitFlag(0, kMinorRow)); // Cm does not fit C major
    pressOnCell(0, kMinorRow);
    EXPECT_EQ(renderer().view(), scaleView);
    EXPECT_EQ(renderer().keyboardImage(), scaleKeys);
    EXPECT_EQ(state().display.mode, DisplayMode::Scales);
    EXPECT_EQ(displayItemText(state().display), "C,D,E,F,G,A,B");
}

TEST_F(ScalesPageTest, HorizontalScrollBarFromTenColumnsOn)
{
    showScaleToChords();
    struct Case {
        const char* scale;
        int columns;
        bool bar;
    };
    const Case cases[] = {
        {"Major (Ionian)", 7, false},
        {"Blues variation 3", 9, false},
        {"Chromatic", 12, true},
        {"Major Pentatonic", 5, false},
    };
    for (const Case& c : cases) {
        chooseScale(QString::fromLatin1(c.scale));
        EXPECT_EQ(table()->columnCount(), c.columns) << c.scale;
        EXPECT_EQ(panel()->horizontalBar()->isVisible(), c.bar) << c.scale;
        EXPECT_FALSE(panel()->verticalBar()->isVisible()) << c.scale;
    }

    // Chromatic: the bar moves the columns, and the grid's own moves move the bar.
    chooseScale(QStringLiteral("Chromatic"));
    EXPECT_EQ(panel()->horizontalBar()->maximum(), 4);
    panel()->horizontalBar()->setValue(3);
    EXPECT_EQ(table()->leftColumn(), 3);
    EXPECT_FALSE(table()->cellRect(2, 0).has_value());
    table()->selectCell(0, kMajRow);
    EXPECT_EQ(table()->leftColumn(), 0);
    EXPECT_EQ(panel()->horizontalBar()->value(), 0);
}

TEST_F(ScalesPageTest, ShowAllChordsBringsTheVerticalScrollBar)
{
    showScaleToChords();
    panel()->showAllBox()->click();
    EXPECT_EQ(table()->rowCount(), 64);
    EXPECT_TRUE(panel()->verticalBar()->isVisible());
    EXPECT_EQ(panel()->verticalBar()->minimum(), 1);
    EXPECT_EQ(table()->topRow(), 1);
    EXPECT_EQ(panel()->verticalBar()->maximum(), table()->maximumTopRow());

    panel()->verticalBar()->setPosition(10);
    EXPECT_EQ(table()->topRow(), 10);
    table()->setTopRow(20);
    EXPECT_EQ(panel()->verticalBar()->position(), 20);

    // Back to the basic list: twelve chords, no bar, at the top again.
    panel()->showAllBox()->click();
    EXPECT_EQ(table()->rowCount(), 13);
    EXPECT_FALSE(panel()->verticalBar()->isVisible());
    EXPECT_EQ(table()->topRow(), 1);
}

TEST_F(ScalesPageTest, NothingIsCutOffAtTheEdges)
{
    // The Scale to Chords scroll bar lies wholly inside the window.
    showScaleToChords();
    panel()->showAllBox()->click();
    GaugeBar* bar = panel()->verticalBar();
    ASSERT_TRUE(bar->isVisible());
    const QRect barInWindow(bar->mapTo(&window, QPoint(0, 0)), bar->size());
    EXPECT_TRUE(window.rect().contains(barInWindow)) << barInWindow.right() << " of " << window.width();

    // The last family header is whole while every family is closed.
    showScales();
    FamilyAccordion* accordion = page->accordion();
    QWidget* last = accordion->familyPanel(accordion->familyCount() - 1);
    EXPECT_LE(last->y() + last->height(), accordion->container()->height());

    // The widest note of the equivalent scales fits its column.
    StringGrid* equivalent = page->equivalentGrid();
    const int noteWidth = QFontMetrics(equivalent->font()).horizontalAdvance(QStringLiteral("#G"));
    EXPECT_LT(noteWidth + 2, equivalent->columnWidth(0));
}

TEST_F(ScalesPageTest, CurrentCellIsHighlightedOnlyAfterAPressInTheTable)
{
    showScaleToChords();
    // A cell chosen from the keyboard is current but looks like the rest.
    table()->bodyGrid()->setFocus();
    QTest::keyClick(table()->bodyGrid(), Qt::Key_Down);
    ASSERT_EQ(table()->currentCell(), QPoint(0, kMajRow));
    EXPECT_FALSE(panel()->clickMark());
    EXPECT_EQ(cellBackground(0, kMajRow), QColor(Qt::black));

    // A right press marks nothing; a left press does, and the fitting current cell turns dark red.
    pressOnCell(0, kMajRow, Qt::RightButton);
    EXPECT_FALSE(panel()->clickMark());
    pressOnCell(0, kMajRow);
    EXPECT_TRUE(panel()->clickMark());
    EXPECT_EQ(cellBackground(0, kMajRow), QColor(127, 3, 3));
    // A current cell that does not fit is near black.
    pressOnCell(0, kMinorRow);
    EXPECT_EQ(cellBackground(0, kMinorRow), QColor(16, 16, 16));

    // A refill clears the mark.
    QTest::mouseClick(window.rootButton(3), Qt::LeftButton);
    EXPECT_FALSE(panel()->clickMark());
    EXPECT_EQ(cellBackground(0, kMinorRow), QColor(Qt::black));
}

TEST_F(ScalesPageTest, RootChangeRefillsWhileThePanelIsShown)
{
    showScaleToChords();
    QTest::mouseClick(window.rootButton(3), Qt::LeftButton); // D
    EXPECT_EQ(panel()->caption()->text(), QStringLiteral("Chords from D Major (Ionian)"));
    EXPECT_EQ(page->caption()->text(), QStringLiteral("D Major (Ionian)"));
    EXPECT_EQ(table()->cell(0, 0), QStringLiteral("D"));
    EXPECT_EQ(table()->cell(2, kMajRow), QStringLiteral("#Fmaj"));
    EXPECT_EQ(displayItemText(state().display), "D,E,#F,G,A,B,#C");

    // Behind another page the panel still follows the root, but nothing is drawn as a scale.
    pressButton("chordsPageButton");
    QTest::mouseClick(window.rootButton(5), Qt::LeftButton); // E
    EXPECT_EQ(panel()->caption()->text(), QStringLiteral("Chords from E Major (Ionian)"));
    EXPECT_NE(state().display.mode, DisplayMode::Scales);

    // The Scales button hides the panel; then a root change leaves its table as it was.
    showScales();
    EXPECT_TRUE(panel()->isHidden());
    QTest::mouseClick(window.rootButton(8), Qt::LeftButton); // G
    EXPECT_EQ(page->caption()->text(), QStringLiteral("G Major (Ionian)"));
    EXPECT_EQ(panel()->caption()->text(), QStringLiteral("Chords from E Major (Ionian)"));
}

TEST_F(ScalesPageTest, DoubleClickInTheTableClicksTheSynthPad)
{
    showScaleToChords();
    QSignalSpy pad(window.synthPadButton(), &QAbstractButton::clicked);
    const auto rect = table()->cellRect(1, kMinorRow);
    ASSERT_TRUE(rect.has_value());
    QWidget* body = table()->bodyGrid();
    QTest::mouseDClick(body, Qt::LeftButton, Qt::NoModifier, body->mapFrom(table(), rect->center()));
    EXPECT_EQ(pad.count(), 1);
}

TEST_F(ScalesPageTest, EquivalentScalesScrollWhenTheyOverflow)
{
    showScales();
    chooseScale(QStringLiteral("Whole Tone"));
    StringGrid* equivalent = page->equivalentGrid();
    int wholeTone = 0;
    for (int row = 0; row < equivalent->rowCount(); ++row)
        wholeTone += equivalent->cell(1, row) == QStringLiteral("Whole Tone");
    EXPECT_EQ(wholeTone, 6);
    EXPECT_FALSE(page->equivalentBar()->isVisible());

    // Sixteen names and seven separators are more than the grid shows.
    chooseScale(QStringLiteral("Diminished minor"));
    EXPECT_EQ(equivalent->rowCount(), 23);
    EXPECT_TRUE(page->equivalentBar()->isVisible());
    page->equivalentBar()->setPosition(page->equivalentBar()->maximum());
    EXPECT_EQ(equivalent->topRow(), equivalent->maximumTopRow());
    EXPECT_GT(equivalent->topRow(), 0);
    equivalent->setTopRow(0);
    EXPECT_EQ(page->equivalentBar()->position(), 0);
}

} // namespace
} // namespace fretlore
