// The position choice of the Scales page, driven as a user drives it in the assembled window: the
// list, the keys that step it, hiding or dimming the other notes, fingers on the dots, and a new neck.

#include "app/assemble.h"
#include "app/main_window.h"
#include "app/picture_button.h"
#include "app/preferences.h"
#include "chords/qt/chord_page.h"
#include "widgets/family_accordion.h"
#include "finders/qt/scales_page.h"
#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"
#include "positions/qt/position_choice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

class PositionChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parts = assemble(window, preferences);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        page = window.findChild<ScalesPage*>();
        ASSERT_NE(page, nullptr);
        auto* scales = window.findChild<PictureButton*>(QStringLiteral("scalesPageButton"));
        ASSERT_NE(scales, nullptr);
        QTest::mouseClick(scales, Qt::LeftButton);
        QTest::mouseClick(window.rootButton(8), Qt::LeftButton); // G
        ASSERT_EQ(state().currentRoot, "G");
    }
    void TearDown() override { delete parts.fretboard; }

    const DrawingState& state() const { return window.state(); }
    FretboardRenderer& renderer() { return parts.fretboard->renderer(); }
    PositionChoice* choice() { return page->positionChoice(); }
    QComboBox* list() { return choice()->list(); }

    int itemNamed(const QString& text)
    {
        const int item = list()->findText(text);
        EXPECT_GE(item, 0) << text.toStdString();
        return item;
    }

    // The strongest colour change a marker makes at a place, against the bare board.
    int markerStrength(int slot, int fret)
    {
        QImage bare = renderer().view().copy();
        {
            QPainter p(&bare);
            p.drawImage(0, kViewOffset, renderer().boardPicture());
        }
        const QImage& shown = renderer().view();
        const ViewPoint at = markerPoint(state().fretboard, slot, fret);
        const int mid = kMarkerPixels / 2;
        int worst = 0;
        for (int y = at.y + mid - 4; y < at.y + mid + 4; ++y)
            for (int x = at.x + mid - 4; x < at.x + mid + 4; ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = bare.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        return worst;
    }

    Preferences preferences;
    MainWindow window;
    Parts parts;
    ScalesPage* page = nullptr;
};

TEST_F(PositionChoiceTest, OnePositionHidesOrDimsTheRestAndWholeNeckIsAsBefore)
{
    const QImage wholeNeck = renderer().view().copy();
    EXPECT_EQ(list()->currentText(), QStringLiteral("whole neck"));
    EXPECT_TRUE(state().display.position.empty());

    list()->setCurrentIndex(itemNamed(QStringLiteral("3 notes per string 1")));
    ASSERT_EQ(state().display.position.marks.size(), 18u);
    // Position 1 of G major: the low E string holds 3 5 7; its C at 8 belongs to the next string.
    EXPECT_GT(markerStrength(6, 3), 40);
    EXPECT_GT(markerStrength(6, 7), 40);
    EXPECT_EQ(markerStrength(6, 8), 0);
    EXPECT_EQ(markerStrength(1, 12), 0);

    choice()->dimBox()->click();
    EXPECT_TRUE(state().display.position.dimOthers);
    const int faint = markerStrength(6, 8);
    EXPECT_GT(faint, 0);
    EXPECT_LT(faint, markerStrength(6, 7) / 2);

    list()->setCurrentIndex(0);
    EXPECT_TRUE(state().display.position.empty());
    EXPECT_EQ(renderer().view(), wholeNeck);
}

TEST_F(PositionChoiceTest, FingersOnTheDotsInDotStyleOnly)
{
    list()->setCurrentIndex(itemNamed(QStringLiteral("3 notes per string 1")));
    const QImage withFingers = renderer().view().copy();
    const int index = state().display.position.marks.front().finger;
    EXPECT_EQ(index, 1);
    // The same position without finger digits differs only where the digits are written.
    QTest::keyClick(&window, Qt::Key_Space); // note names
    EXPECT_EQ(state().display.dotStyle, DotStyle::Notes);
    EXPECT_NE(renderer().view(), withFingers);
    EXPECT_GT(markerStrength(6, 3), 40);
    EXPECT_EQ(markerStrength(6, 8), 0);
}

TEST_F(PositionChoiceTest, KeysStepThroughThePositionsRoundTheList)
{
    QTest::keyClick(&window, '.');
    EXPECT_EQ(list()->currentText(), QStringLiteral("3 notes per string 1"));
    QTest::keyClick(&window, '.');
    EXPECT_EQ(list()->currentText(), QStringLiteral("3 notes per string 2"));
    QTest::keyClick(&window, ',');
    QTest::keyClick(&window, ',');
    EXPECT_EQ(list()->currentText(), QStringLiteral("whole neck"));
    // Backwards from the whole neck: the last position, the CAGED D shape.
    QTest::keyClick(&window, ',');
    EXPECT_EQ(list()->currentText(), QStringLiteral("CAGED 5 (D shape)"));
}

TEST_F(PositionChoiceTest, CagedIsDisabledWithItsReasonWhereItDoesNotApply)
{
    parts.fretboard->chooseFretboardType(6); // four-string bass
    const int caged = itemNamed(QStringLiteral("CAGED: not here"));
    auto* model = qobject_cast<QStandardItemModel*>(list()->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->item(caged)->isEnabled());
    EXPECT_EQ(list()->itemData(caged, Qt::ToolTipRole).toString(), QStringLiteral("CAGED is for the six-string guitar"));
    // Stepping passes over it.
    list()->setCurrentIndex(caged - 1);
    QTest::keyClick(&window, '.');
    EXPECT_EQ(list()->currentIndex(), 0);
}

TEST_F(PositionChoiceTest, ANewNeckMakesThePositionAgainAndNumberingFollowsTheBox)
{
    list()->setCurrentIndex(itemNamed(QStringLiteral("3 notes per string 1")));
    parts.fretboard->setCapo(5);
    // G's lowest fret above the capo is 15 now.
    ASSERT_FALSE(state().display.position.empty());
    EXPECT_EQ(state().display.position.marks.front().fret, 15);
    EXPECT_EQ(list()->currentText(), QStringLiteral("3 notes per string 1"));
    parts.fretboard->setCapo(0);
    // From the neck, the same position (on G) comes after those on E and #F.
    choice()->neckBox()->click();
    EXPECT_EQ(list()->currentText(), QStringLiteral("3 notes per string 3"));
    EXPECT_EQ(state().display.position.marks.front().fret, 3);
}

// The Arpeggios page has a choice of its own: a triad's positions, two notes per string and CAGED.
TEST_F(PositionChoiceTest, ArpeggiosShowOnePositionOfTheChord)
{
    QTest::mouseClick(window.findChild<PictureButton*>(QStringLiteral("arpeggiosPageButton")), Qt::LeftButton);
    auto* chords = window.findChild<ChordPage*>();
    ASSERT_NE(chords, nullptr);
    QLabel* major = chords->accordion()->findMember(QStringLiteral("maj"));
    ASSERT_NE(major, nullptr);
    QTest::mouseClick(major, Qt::LeftButton, Qt::NoModifier, major->rect().center());
    PositionChoice* arpeggio = chords->positionChoice();
    ASSERT_TRUE(arpeggio->isVisible());
    EXPECT_GE(arpeggio->list()->findText(QStringLiteral("CAGED 4 (E shape)")), 0);
    QTest::keyClick(&window, '.');
    EXPECT_EQ(arpeggio->list()->currentText(), QStringLiteral("2 notes per string 1"));
    EXPECT_EQ(state().display.position.mode, DisplayMode::Arpeggios);
    // G major's root position on the low E string: G and B at 3 and 7.
    ASSERT_FALSE(state().display.position.empty());
    EXPECT_EQ(state().display.position.marks.front().fret, 3);
    EXPECT_GT(markerStrength(6, 3), 40);
    EXPECT_EQ(markerStrength(6, 15), 0);
    // The Scales page's choice stays as it was.
    EXPECT_EQ(list()->currentText(), QStringLiteral("whole neck"));
    // Dimming and numbering are set on the Scales page, for both pages.
    EXPECT_FALSE(arpeggio->dimBox()->isVisible());
    EXPECT_FALSE(arpeggio->neckBox()->isVisible());
    choice()->dimBox()->click();
    choice()->neckBox()->click();
    EXPECT_TRUE(arpeggio->dimBox()->isChecked());
    EXPECT_TRUE(arpeggio->neckBox()->isChecked());
}

} // namespace
} // namespace fretlore
