// The family accordion on its own, as the scales page builds it: its names, its signals and the
// mouse wheel.

#include "widgets/family_accordion.h"
#include "widgets/gauge_bar.h"

#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace fretlore {
namespace {

// Builds an accordion on its own with a short family of three members and a long one of twenty.
// Only the long one, once open, overflows the 288-pixel view.
class AccordionTest : public ::testing::Test {
protected:
    // The third list gives the object names of the view, the container and the scroll bar, in that
    // order, as the first test reads them back.
    AccordionTest()
        : accordion({{"Modes", {"Major (Ionian)", "Dorian", "Phrygian"}},
                     {"Long", QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                                          "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"}}},
                    {"scaleFamilies", "scaleFamilyList", "scaleFamilyScrollBar"})
    {
        // The accordion is shown so that visibility checks and label clicks work on laid-out
        // geometry.
        accordion.show();
    }

    void click(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center()); }

    // Sends one vertical wheel step straight to the view. A positive angle raises the container's
    // y toward the top of the list, a negative one lowers it, and 120 is one notch.
    void wheel(int angle)
    {
        QWidget* view = accordion.view();
        const QPointF at(20, 20);
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }

    FamilyAccordion accordion;
};

TEST_F(AccordionTest, PartsCarryTheOwnersNames)
{
    EXPECT_EQ(accordion.view()->objectName(), "scaleFamilies");
    EXPECT_EQ(accordion.container()->objectName(), "scaleFamilyList");
    EXPECT_EQ(accordion.scrollBar()->objectName(), "scaleFamilyScrollBar");
    EXPECT_EQ(accordion.size(), QSize(FamilyAccordion::kWidth, 288));
    EXPECT_EQ(accordion.headerLabel(0)->text(), "Modes");
    EXPECT_EQ(accordion.memberLabel(0, 1)->text(), "Dorian");
    // The full height counts the header and the three members at 19 pixels each. The panel keeps
    // that value in its tag property while it stands closed at 18.
    EXPECT_EQ(accordion.fullHeight(0), 4 * 19);
    EXPECT_EQ(accordion.familyPanel(0)->property("tag").toInt(), 4 * 19);
    EXPECT_EQ(accordion.familyPanel(1)->height(), 18);
    EXPECT_EQ(accordion.findMember("Phrygian"), accordion.memberLabel(0, 2));
    EXPECT_EQ(accordion.findMember("Locrian"), nullptr);
}

TEST_F(AccordionTest, MemberClicksAndDoubleClicksAreReported)
{
    // The family is opened first so that its member labels can be clicked.
    click(accordion.headerLabel(0));
    std::vector<QLabel*> clicked;
    std::vector<QLabel*> doubleClicked;
    QObject::connect(&accordion, &FamilyAccordion::memberClicked, [&](QLabel* label) { clicked.push_back(label); });
    QObject::connect(&accordion, &FamilyAccordion::memberDoubleClicked,
                     [&](QLabel* label) { doubleClicked.push_back(label); });
    QLabel* dorian = accordion.memberLabel(0, 1);
    click(dorian);
    EXPECT_EQ(clicked, std::vector<QLabel*>{dorian});

    // A double-click as the window system delivers it is one click and one double-click, as a
    // chord label needs it.
    const QPoint at = dorian->rect().center();
    // Press, release, press, double-click event, release: the second press counts as a click, and
    // the double-click event counts only as a double-click.
    QTest::mousePress(dorian, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(dorian, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(dorian, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, dorian->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QApplication::sendEvent(dorian, &doubleClick);
    QTest::mouseRelease(dorian, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_EQ(doubleClicked, std::vector<QLabel*>{dorian});
    click(dorian);
    EXPECT_EQ(clicked.size(), 3u);

    // The right button and a header do not select.
    QTest::mouseClick(dorian, Qt::RightButton, Qt::NoModifier, dorian->rect().center());
    click(accordion.headerLabel(1));
    EXPECT_EQ(clicked.size(), 3u);
}

TEST_F(AccordionTest, TheWheelScrollsAnOpenListOnly)
{
    // With both families closed the list fits inside the view, so the wheel leaves the container
    // at the top.
    wheel(-120);
    EXPECT_EQ(accordion.container()->y(), 0);

    // The long family (21 x 19 pixels) overflows the view; open, it stands at the top of the view.
    click(accordion.headerLabel(1));
    const int top = accordion.container()->y();
    // Minus 19 is the first family's closed 18-pixel header plus one pixel of gap, scrolled above
    // the view so the opened family starts at its top.
    EXPECT_EQ(top, -19);
    EXPECT_TRUE(accordion.scrollBar()->isVisible());
    wheel(120);
    EXPECT_GT(accordion.container()->y(), top);
    // Twenty notches are more than the overflow needs, so the container stops with its bottom on
    // the view's bottom and the bar at 100.
    for (int i = 0; i < 20; ++i)
        wheel(-120);
    const int bottom = accordion.container()->y();
    EXPECT_EQ(bottom, 288 - accordion.container()->height());
    EXPECT_EQ(accordion.scrollBar()->position(), 100);
}

} // namespace
} // namespace fretlore
