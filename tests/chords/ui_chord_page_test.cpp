// The chord browser driven as a user drives it, in the assembled main window: the family accordion,
// chord type labels, the position grid with its remembered cells, the missing-tones caption and the
// root buttons, checked on the state, the widgets and the pixels of the fretboard view.

#include "app/assemble.h"
#include "app/main_window.h"
#include "app/picture_button.h"
#include "app/preferences.h"
#include "chords/qt/chord_page.h"
#include "chords/qt/chord_shape_view.h"
#include "fretboard/drawing_state.h"
#include "fretboard/neck.h"
#include "fretboard/qt/fretboard_controller.h"
#include "widgets/family_accordion.h"
#include "widgets/formula_panel.h"
#include "widgets/gauge_bar.h"
#include "widgets/string_grid.h"

#include "voicing_lines.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace fretlore {
namespace {

constexpr int kMajor = 0;
constexpr int kMinor = 1;
constexpr int kDominant = 2;
constexpr int kOther = 4;

class ChordPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parts = assemble(window, preferences);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        page = window.findChild<ChordPage*>();
        ASSERT_NE(page, nullptr);
    }

    const DrawingState& state() const { return window.state(); }
    FamilyAccordion* accordion() { return page->accordion(); }
    StringGrid* grid() { return page->positionGrid(); }
    PictureButton* button(const char* name) { return window.findChild<PictureButton*>(QLatin1String(name)); }

    void clickLabel(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center()); }

    // Opens the family when it is closed and clicks its member with this text.
    void chooseChordType(int family, const QString& suffix)
    {
        if (!accordion()->isExpanded(family))
            clickLabel(accordion()->headerLabel(family));
        QLabel* label = nullptr;
        for (int k = 0; k < accordion()->memberCount(family); ++k)
            if (accordion()->memberLabel(family, k)->text() == suffix)
                label = accordion()->memberLabel(family, k);
        ASSERT_NE(label, nullptr) << suffix.toStdString();
        clickLabel(label);
    }

    QPoint cellCentre(int column, int row) { return grid()->cellRect(column, row)->center(); }
    void clickCell(int column, int row)
    {
        QTest::mouseClick(grid(), Qt::LeftButton, Qt::NoModifier, cellCentre(column, row));
    }

    // The largest channel difference between the view and the bare board picture under a marker.
    int markerContrast(int slot, int fret)
    {
        const FretboardRenderer& r = parts.fretboard->renderer();
        const ViewPoint at = markerPoint(state().fretboard, slot, fret);
        int worst = 0;
        for (int y = at.y; y < at.y + kMarkerPixels; ++y)
            for (int x = at.x; x < at.x + kMarkerPixels; ++x) {
                const QRgb shown = r.view().pixel(x, y);
                const QRgb board = r.boardPicture().pixel(x, y - kViewOffset);
                worst = std::max({worst, std::abs(qRed(shown) - qRed(board)), std::abs(qGreen(shown) - qGreen(board)),
                                  std::abs(qBlue(shown) - qBlue(board))});
            }
        return worst;
    }

    Preferences preferences;
    MainWindow window;
    Parts parts;
    ChordPage* page = nullptr;
};

TEST_F(ChordPageTest, StartsOnCMajorWithTheOpenVoicingDrawn)
{
    EXPECT_EQ(page->size(), QSize(798, 341));
    EXPECT_EQ(page->chordNameLabel()->objectName(), "chordName");
    EXPECT_EQ(page->chordNameLabel()->text(), "C maj");
    EXPECT_EQ(page->lastChordId(), "CTmaj");

    // The barre column lists the four movable voicings, the open column the open one, which is drawn.
    const QStringList barre = {"3rd position", "5th position", "8th position", "10th position"};
    EXPECT_EQ(grid()->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(grid()->cell(0, row), barre[row]);
    EXPECT_EQ(grid()->cell(1, 0), "1st position");
    EXPECT_EQ(grid()->cell(1, 1), "");
    EXPECT_EQ(grid()->currentCell(), QPoint(1, 0));
    EXPECT_EQ(page->rememberedCell(/*chart=*/false), QPoint(1, 0));
    EXPECT_EQ(state().display.mode, DisplayMode::Chord);
    EXPECT_EQ(displayItemText(state().display), "x 3 2 0 1 0 ");
    EXPECT_GT(markerContrast(2, 1), 40) << "C on the B string";
    EXPECT_GT(markerContrast(5, 3), 40) << "C on the A string";
    EXPECT_EQ(markerContrast(6, 10), 0) << "nothing where no note is played";
    EXPECT_TRUE(grid()->hasFocus());

    // The chord box beside the grid reads the same voicing, lowest string first.
    const auto& strings = page->shapeView()->strings();
    ASSERT_EQ(strings.size(), 6u);
    const int frets[] = {-1, 3, 2, 0, 1, 0};
    const char* notes[] = {"", "C", "E", "G", "C", "E"};
    const char* degrees[] = {"", "1", "3", "5", "1", "3"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(strings[i].fret, frets[i]) << i;
        EXPECT_EQ(strings[i].note, notes[i]) << i;
        EXPECT_EQ(strings[i].degree, degrees[i]) << i;
    }
    EXPECT_EQ(page->shapeView()->baseFret(), 1);

    // "maj" is the hidden start label: no visible label is red.
    EXPECT_EQ(page->selectedLabel(), page->startLabel());
    EXPECT_EQ(page->startLabel()->objectName(), "chordsStartLabel");
    EXPECT_FALSE(page->startLabel()->isVisible());
    for (int f = 0; f < accordion()->familyCount(); ++f)
        for (int k = 0; k < accordion()->memberCount(f); ++k)
            EXPECT_EQ(FamilyAccordion::textColour(accordion()->memberLabel(f, k)), QColor(Qt::white));

    // The formula panel of C maj; nothing is missing from the open voicing.
    const QStringList rows = {"Formula in degrees of C Major scale",
                              "1,3,5",
                              "Formula in degrees of C Chromatic scale",
                              "1,5,8",
                              "Successive half-steps(frets),zero on C",
                              "4,3,5",
                              "Notes",
                              "C,E,G"};
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(page->formulaPanel()->cell(0, row), rows[row]) << row;
    EXPECT_EQ(page->missingTonesLabel()->objectName(), "missingTones");
    EXPECT_EQ(page->missingTonesLabel()->text(), "");
    EXPECT_EQ(state().display.degreeLabels, makeDegreeLabelSet("1,3,5", "C"));
}

TEST_F(ChordPageTest, ControlsCarryTheirNames)
{
    for (const char* name : {"positionGrid", "chordFormula", "positionScrollBar", "chordFamilyScrollBar",
                             "chordFamilies", "chordFamilyList", "chordName", "missingTones", "chordsStartLabel"})
        EXPECT_NE(window.sheet(Sheet::Chords)->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(page->gridCaption()->text(), "Barre & others       Open chords");
    EXPECT_EQ(grid()->columnWidth(0), 85);
    EXPECT_EQ(grid()->columnWidth(1), 85);
    EXPECT_EQ(grid()->rowHeight(0), 16);
    EXPECT_EQ(accordion()->view()->height(), 288);
    EXPECT_EQ(accordion()->familyPanel(kMajor)->width(), 155);
}

TEST_F(ChordPageTest, HeaderClicksOpenScrollAndCloseFamilies)
{
    GaugeBar* bar = accordion()->scrollBar();
    QWidget* container = accordion()->container();
    EXPECT_EQ(container->height(), 5 * 18 + 4);
    EXPECT_FALSE(bar->isVisible());

    // Dominant (13 types) opens to 14 x 19 pixels and is scrolled to the top of the view.
    clickLabel(accordion()->headerLabel(kDominant));
    EXPECT_TRUE(accordion()->isExpanded(kDominant));
    EXPECT_EQ(accordion()->familyPanel(kDominant)->height(), 266);
    EXPECT_EQ(accordion()->familyPanel(kDominant)->y(), 38);
    EXPECT_EQ(accordion()->familyPanel(kOther)->y(), 38 + 266 + 1 + 18 + 1);
    EXPECT_EQ(container->height(), 342);
    EXPECT_EQ(container->y(), -38);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->position(), 69);    // 38 * 100 / 55
    EXPECT_EQ(bar->handleSize(), 241); // 288 * 84 / 100

    // The scroll bar moves the container.
    bar->setPosition(50);
    EXPECT_EQ(container->y(), -27); // 50 * (342 - 288) / 100

    // Opening Other at the bottom would leave the view half empty: the list ends at the view's bottom.
    clickLabel(accordion()->headerLabel(kOther));
    EXPECT_EQ(container->height(), 476);
    EXPECT_EQ(container->y(), 288 - 476);
    EXPECT_EQ(bar->position(), 99);
    EXPECT_EQ(bar->handleSize(), 175);

    // Closing Dominant leaves a list shorter than the view: back to the top, no scroll bar.
    clickLabel(accordion()->headerLabel(kDominant));
    EXPECT_EQ(accordion()->familyPanel(kDominant)->height(), 18);
    EXPECT_EQ(container->height(), 228);
    EXPECT_EQ(container->y(), 0);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(ChordPageTest, LabelsTurnGreyUnderTheMouseExceptTheRedOne)
{
    clickLabel(accordion()->headerLabel(kMajor));
    QLabel* maj7 = accordion()->findMember("maj7");
    QLabel* add9 = accordion()->findMember("add9");
    ASSERT_TRUE(maj7 && add9);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(add9, &enter);
    EXPECT_EQ(FamilyAccordion::textColour(add9), FamilyAccordion::kHoverColour);
    QApplication::sendEvent(add9, &leave);
    EXPECT_EQ(FamilyAccordion::textColour(add9), QColor(Qt::white));

    clickLabel(maj7);
    EXPECT_EQ(FamilyAccordion::textColour(maj7), FamilyAccordion::kCurrentColour);
    QApplication::sendEvent(maj7, &enter);
    EXPECT_EQ(FamilyAccordion::textColour(maj7), FamilyAccordion::kCurrentColour);
    QApplication::sendEvent(maj7, &leave);
    EXPECT_EQ(FamilyAccordion::textColour(maj7), FamilyAccordion::kCurrentColour);

    // The next chord type takes the red over.
    clickLabel(add9);
    EXPECT_EQ(FamilyAccordion::textColour(maj7), QColor(Qt::white));
    EXPECT_EQ(FamilyAccordion::textColour(add9), FamilyAccordion::kCurrentColour);
}

TEST_F(ChordPageTest, ChordTypeLabelFillsTheGridAndDrawsItsVoicing)
{
    chooseChordType(kMinor, "m7");
    EXPECT_EQ(page->lastChordType(), "Tm7");
    EXPECT_EQ(page->chordNameLabel()->text(), "C m7");
    EXPECT_EQ(page->formulaPanel()->cell(0, 7), "C,bE,G,bB");
    EXPECT_EQ(page->selectedLabel(), accordion()->findMember("m7"));

    const PositionGrid& positions = page->positions();
    ASSERT_FALSE(positions.ordered.empty());
    for (int row = 0; row < grid()->rowCount(); ++row)
        for (int column : {0, 1})
            EXPECT_EQ(grid()->cell(column, row).toStdString(), positions.label(column, row));
    // C m7 has no open voicing: the first barre voicing is drawn.
    EXPECT_EQ(grid()->cell(1, 0), "");
    EXPECT_EQ(grid()->currentCell(), QPoint(0, 0));
    EXPECT_EQ(displayItemText(state().display), "x 3 1 3 1 x ");
    EXPECT_EQ(page->rememberedCell(/*chart=*/false), QPoint(0, 0));

    // Another cell draws its voicing.
    clickCell(0, 1);
    EXPECT_EQ(grid()->currentCell(), QPoint(0, 1));
    EXPECT_EQ(displayItemText(state().display), "x x 1 3 1 3 ");
    EXPECT_EQ(page->rememberedCell(/*chart=*/false), QPoint(0, 1));
    EXPECT_GT(markerContrast(1, 3), 40);

    // The arrow keys walk the column.
    QTest::keyClick(grid(), Qt::Key_Up);
    EXPECT_EQ(grid()->currentCell(), QPoint(0, 0));
    EXPECT_EQ(displayItemText(state().display), "x 3 1 3 1 x ");
}

TEST_F(ChordPageTest, MostPlayableFirstOnChordsPlusOnly)
{
    QCheckBox* box = page->mostPlayableFirstBox();
    EXPECT_FALSE(box->isVisible()) << "not on \"Chords\"";
    QTest::mouseClick(button("chordsPlusPageButton"), Qt::LeftButton);
    ASSERT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked()) << "off by default";
    const PositionGrid byText = page->positions();

    QSignalSpy toggled(page, &ChordPage::mostPlayableFirstToggled);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
    EXPECT_EQ(toggled.count(), 1);
    const PositionGrid byHand = page->positions();
    EXPECT_EQ(byHand.barreLabels, byText.barreLabels);
    EXPECT_EQ(byHand.openLabels, byText.openLabels);
    EXPECT_NE(byHand.ordered, byText.ordered);
    EXPECT_EQ(byHand.ordered, easiestFirst(byText, Neck()).ordered);
    EXPECT_EQ(preferences.text(QStringLiteral("chords.most-playable-first")), "1") << "remembered";

    // "Chords" keeps the order of the text.
    QTest::mouseClick(button("chordsPageButton"), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(lines(page->positions().ordered), (TextList{"x 3 2 0 1 0 ", "x 3 5 5 5 3 ", "x x 5 5 5 8 ",
                                                          "8 10 10 9 8 8 ", "x x 10 12 13 12 "}));
}

TEST_F(ChordPageTest, EveryPositionLabelStaysClearOfItsCheckBox)
{
    // C major's barre column ends with "10th position", the longest label of the grid.
    ASSERT_EQ(grid()->cell(0, 3), "10th position");
    const QImage shown = grid()->grab().toImage();
    for (int row = 0; row < grid()->rowCount(); ++row) {
        const auto box = page->sheetTickRect(0, row);
        ASSERT_TRUE(box) << row;
        const QRect cell = *grid()->cellRect(0, row);
        const QColor ground = shown.pixelColor(cell.left(), cell.bottom());
        bool ink = false;
        bool clear = true;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = box->left() - 3; x < box->left(); ++x)
                clear = clear && shown.pixelColor(x, y) == ground;
            for (int x = cell.left(); x < cell.left() + 20; ++x)
                ink = ink || shown.pixelColor(x, y) != ground;
        }
        EXPECT_TRUE(clear) << grid()->cell(0, row).toStdString() << " runs into its check box";
        EXPECT_TRUE(ink) << "no label in row " << row;
    }
}

TEST_F(ChordPageTest, TheShapeBoxIsACapoChartAsThePrintedBoxesAre)
{
    ChordShapeView* box = page->shapeView();
    EXPECT_EQ(box->capo(), 0);
    EXPECT_EQ(box->caption(), "");
    const QImage plain = box->grab().toImage();

    parts.fretboard->setCapo(2);
    const QString shown = QString::fromStdString(displayItemText(state().display));
    ASSERT_EQ(shown, "x 3 5 5 5 3 ") << "the C barre at the third fret, above the capo";
    // Frets counted from the capo: the A shape a fret above it, sounding C as before.
    const auto& strings = box->strings();
    ASSERT_EQ(strings.size(), 6u);
    const int frets[] = {-1, 1, 3, 3, 3, 1};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(strings[i].fret, frets[i]) << i;
    EXPECT_EQ(strings[1].note, "C");
    EXPECT_EQ(box->baseFret(), 1);
    EXPECT_EQ(box->capo(), 2);
    EXPECT_EQ(box->caption(), "capo 2");

    // The capo's bar stands where the nut was, and its caption is written under the box.
    const QImage capoed = box->grab().toImage();
    const QPoint bar(54, 24); // between the two lowest strings
    EXPECT_NE(capoed.pixel(bar), plain.pixel(bar));
    bool written = false;
    for (int y = 216; y < 236 && !written; ++y) // below the notes and degrees
        for (int x = 0; x < capoed.width() && !written; ++x)
            written = capoed.pixel(x, y) != plain.pixel(x, y);
    EXPECT_TRUE(written) << "no caption";
}

TEST_F(ChordPageTest, RememberedCellsSurvivePageSwitchesAndNewRootsResetThem)
{
    clickCell(0, 2);
    EXPECT_EQ(grid()->cell(0, 2), "8th position");
    EXPECT_EQ(displayItemText(state().display), "8 10 10 9 8 8 ");
    EXPECT_EQ(page->shapeView()->baseFret(), 8);

    // "Chords +" shows the stored chart and has its own cell, still the first one.
    QTest::mouseClick(button("chordsPlusPageButton"), Qt::LeftButton);
    EXPECT_EQ(grid()->currentCell(), QPoint(0, 0));
    EXPECT_EQ(grid()->cell(0, 0), "1st position");
    EXPECT_EQ(displayItemText(state().display), "x 3 2 x 1 3 ");
    EXPECT_GT(grid()->rowCount(), 30);
    clickCell(0, 1);
    EXPECT_EQ(displayItemText(state().display), "x 3 2 x 5 3 ");
    EXPECT_EQ(page->rememberedCell(/*chart=*/true), QPoint(0, 1));

    QTest::mouseClick(button("chordsPageButton"), Qt::LeftButton);
    EXPECT_EQ(grid()->currentCell(), QPoint(0, 2));
    EXPECT_EQ(displayItemText(state().display), "8 10 10 9 8 8 ");
    QTest::mouseClick(button("chordsPlusPageButton"), Qt::LeftButton);
    EXPECT_EQ(grid()->currentCell(), QPoint(0, 1));
    QTest::mouseClick(button("chordsPageButton"), Qt::LeftButton);

    // A page elsewhere and back changes nothing either.
    QTest::mouseClick(button("optionsPageButton"), Qt::LeftButton);
    QTest::mouseClick(button("chordsPageButton"), Qt::LeftButton);
    EXPECT_EQ(displayItemText(state().display), "8 10 10 9 8 8 ");

    // Another root starts over, on the open D chord.
    QTest::mouseClick(window.rootButton(3), Qt::LeftButton);
    EXPECT_EQ(state().currentRoot, "D");
    EXPECT_EQ(page->chordNameLabel()->text(), "D maj");
    EXPECT_EQ(page->rememberedCell(/*chart=*/false), QPoint(1, 0));
    EXPECT_EQ(page->rememberedCell(/*chart=*/true), QPoint(0, 0));
    EXPECT_EQ(grid()->currentCell(), QPoint(1, 0));
    EXPECT_EQ(displayItemText(state().display), "x x 0 2 3 2 ");
    EXPECT_EQ(page->formulaPanel()->cell(0, 7), "D,#F,A");
}

TEST_F(ChordPageTest, EmptyCellsCannotBeSelected)
{
    clickCell(0, 3);
    const std::string shown = displayItemText(state().display);
    // Below the open column's only label, and below the last row.
    clickCell(1, 2);
    QTest::mouseClick(grid(), Qt::LeftButton, Qt::NoModifier, QPoint(20, grid()->height() - 3));
    EXPECT_EQ(grid()->currentCell(), QPoint(0, 3));
    EXPECT_EQ(page->rememberedCell(/*chart=*/false), QPoint(0, 3));
    EXPECT_EQ(displayItemText(state().display), shown);
    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Right);
    EXPECT_EQ(grid()->currentCell(), QPoint(0, 3));
}

TEST_F(ChordPageTest, MissingTonesNameNotesOrDegreesAfterTheDotStyle)
{
    struct Case {
        DotStyle style;
        const char* caption;
    };
    const Case cases[] = {
        {DotStyle::Degrees, "(without 5th)"}, {DotStyle::Dots, "(without G)"}, {DotStyle::Notes, "(without G)"}};
    parts.fretboard->showVoicing(Voicing::parse("x 3 2 x 1 x"));
    for (const Case& c : cases) {
        // The dot style redraws the voicing, and the caption follows.
        parts.fretboard->options().setDotStyle(c.style);
        EXPECT_EQ(page->missingTonesLabel()->text(), c.caption) << dotStyleName(c.style);
    }
    parts.fretboard->showVoicing(Voicing::parse("x 3 2 0 1 0"));
    EXPECT_EQ(page->missingTonesLabel()->text(), "");

    // Shown on the two chord pages only.
    EXPECT_TRUE(page->missingTonesLabel()->isVisible());
    QTest::mouseClick(button("arpeggiosPageButton"), Qt::LeftButton);
    EXPECT_FALSE(page->missingTonesLabel()->isVisible());
    EXPECT_FALSE(page->shapeView()->isVisible());
    QTest::mouseClick(button("chordsPlusPageButton"), Qt::LeftButton);
    EXPECT_TRUE(page->missingTonesLabel()->isVisible());
    EXPECT_TRUE(page->shapeView()->isVisible());
}

TEST_F(ChordPageTest, DoubleClickOnTheGridPressesTheSynthPad)
{
    QSignalSpy pad(window.synthPadButton(), &QAbstractButton::clicked);
    QTest::mouseDClick(grid(), Qt::LeftButton, Qt::NoModifier, cellCentre(0, 1));
    EXPECT_EQ(pad.count(), 1);
    EXPECT_EQ(grid()->currentCell(), QPoint(0, 1));
}

TEST_F(ChordPageTest, LongListsScrollWithTheirOwnBar)
{
    // On the seven-string guitar C 5 has 22 barre voicings, six more than fit.
    parts.fretboard->chooseFretboardType(8);
    QTest::mouseClick(button("optionsPageButton"), Qt::LeftButton);
    QTest::mouseClick(button("chordsPageButton"), Qt::LeftButton);
    chooseChordType(kOther, "5");
    ASSERT_EQ(grid()->rowCount(), 22);
    GaugeBar* bar = page->gridScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 6);
    EXPECT_EQ(grid()->visibleRowCount(), ChordPage::kGridRows);

    bar->setPosition(2);
    EXPECT_EQ(grid()->topRow(), 2);
    // Selecting the last row scrolls it into view and moves the bar with it.
    clickCell(0, 2);
    QTest::keyClick(grid(), Qt::Key_End);
    EXPECT_EQ(grid()->currentCell(), QPoint(0, 21));
    EXPECT_EQ(grid()->topRow(), 6);
    EXPECT_EQ(bar->position(), 6);
    EXPECT_EQ(displayItemText(state().display), page->positions().voicing(0, 21)->line());

    // C 7 has exactly sixteen rows: they fit, and the bar hides.
    chooseChordType(kDominant, "7");
    EXPECT_EQ(grid()->rowCount(), 16);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(grid()->topRow(), 0);
}

} // namespace
} // namespace fretlore
