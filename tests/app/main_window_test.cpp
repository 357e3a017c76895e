#include "app/error_handling.h"
#include "app/main_window.h"
#include "app/picture_button.h"

#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    PictureButton* button(const char* name) { return window.findChild<PictureButton*>(QLatin1String(name)); }

    MainWindow window;
};

TEST_F(MainWindowTest, BorderlessBlackFrameWithItsAreas)
{
    EXPECT_EQ(window.size(), QSize(790, 717));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Fretlore"));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::black));
    const std::pair<const char*, QRect> areas[] = {
        {"suiImagePanel1", QRect(0, 0, 790, 44)},   {"Panel1", QRect(1, 46, 790, 139)},
        {"Image321", QRect(0, 186, 790, 160)},      {"Panel3", QRect(0, 347, 785, 25)},
        {"suiImagePanel2", QRect(0, 373, 800, 28)}, {"PageControl1", QRect(0, 373, 798, 369)},
    };
    for (const auto& [name, rect] : areas) {
        auto* w = window.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->geometry(), rect) << name;
        EXPECT_EQ(w->parentWidget()->objectName(), QStringLiteral("Panel5")) << name;
    }
    for (const char* name :
         {"suiImageButton22", "suiImageButton23", "suiImageButton21", "suiImageButton33", "suiImageButton31",
          "suiImageButton32", "suiImageButton34", "suiImageButton30", "suiImageButton27"})
        EXPECT_NE(button(name), nullptr) << name;
}

TEST_F(MainWindowTest, FirstShowSelectsChordsPage)
{
    EXPECT_EQ(window.state().pageTag, 0);
    EXPECT_FALSE(button("suiImageButton3")->isEnabled());
    EXPECT_EQ(window.currentPageIndex(), 0);
    EXPECT_TRUE(window.state().windowShown);
    EXPECT_FALSE(window.rootButton(1)->isEnabled());
}

TEST_F(MainWindowTest, EachPageButtonShowsItsPage)
{
    struct Case {
        const char* name;
        int tag;
        int page;
        bool rootsShown;
    };
    const Case cases[] = {
        {"suiImageButton4", 1, 0, true},   {"suiImageButton6", 3, 0, true},  {"suiImageButton5", 2, 2, true},
        {"suiImageButton2", 2, 2, true},   {"suiImageButton20", 4, 4, true}, {"suiImageButton29", 4, 4, true},
        {"suiImageButton24", 6, 3, false}, {"suiImageButton7", 5, 5, false}, {"suiImageButton3", 0, 0, true},
    };
    int previous = 0;
    for (const auto& c : cases) {
        QTest::mouseClick(button(c.name), Qt::LeftButton);
        EXPECT_EQ(window.state().pageTag, c.tag) << c.name;
        EXPECT_EQ(window.state().previousPageTag, previous) << c.name;
        EXPECT_EQ(window.currentPageIndex(), c.page) << c.name;
        EXPECT_FALSE(button(c.name)->isEnabled()) << c.name;
        EXPECT_EQ(window.rootButton(5)->isVisible(), c.rootsShown) << c.name;
        for (int i = 0; i < 9; ++i) {
            if (window.pageButton(i) != button(c.name)) {
                EXPECT_TRUE(window.pageButton(i)->isEnabled()) << c.name << " leaves " << i;
            }
        }
        previous = c.tag;
    }
}

TEST_F(MainWindowTest, RightButtonAndCurrentPageButtonDoNothing)
{
    int reselections = 0;
    window.hooks().reselectChordType = [&] { ++reselections; };
    window.hooks().reselectScale = [&] { ++reselections; };
    QTest::mouseClick(button("suiImageButton5"), Qt::RightButton);
    EXPECT_EQ(window.state().pageTag, 0);
    EXPECT_EQ(reselections, 0);
    QTest::mouseClick(button("suiImageButton3"), Qt::LeftButton); // the current page: disabled
    EXPECT_EQ(reselections, 0);
    QTest::mouseClick(button("suiImageButton5"), Qt::LeftButton);
    EXPECT_EQ(reselections, 1);
    QTest::mouseClick(button("suiImageButton5"), Qt::LeftButton);
    EXPECT_EQ(reselections, 1);
}

TEST_F(MainWindowTest, ShowingAgainKeepsThePage)
{
    QTest::mouseClick(button("suiImageButton7"), Qt::LeftButton);
    window.hide();
    window.show();
    EXPECT_EQ(window.state().pageTag, 5);
    EXPECT_EQ(window.currentPageIndex(), 5);
}

TEST_F(MainWindowTest, RootButtonsSetTheSharpRoot)
{
    int changes = 0;
    window.hooks().rootChanged = [&] { ++changes; };
    QTest::mouseClick(window.rootButton(11), Qt::RightButton);
    EXPECT_EQ(window.state().currentRoot, "C");
    QTest::mouseClick(window.rootButton(11), Qt::LeftButton);
    EXPECT_EQ(window.state().currentRoot, "#A");
    EXPECT_FALSE(window.rootButton(11)->isEnabled());
    EXPECT_TRUE(window.rootButton(1)->isEnabled());
    EXPECT_EQ(changes, 1);
}

TEST_F(MainWindowTest, KeyboardStripHidingAndMaximiseRestore)
{
    window.showKeyboardStrip(false);
    EXPECT_EQ(window.height(), 577);
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("Image321"))->y(), 46);
    EXPECT_FALSE(window.keyboardArea()->isVisible());
    window.toggleMaximised();
    EXPECT_TRUE(window.isContentMaximised());
    EXPECT_EQ(window.container()->y(), 0);
    window.toggleMaximised();
    EXPECT_FALSE(window.isContentMaximised());
    EXPECT_EQ(window.container()->pos(), QPoint(0, 0));
    EXPECT_EQ(window.height(), 577);
    window.showKeyboardStrip(true);
    EXPECT_EQ(window.height(), 717);
    EXPECT_EQ(window.normalHeight(), 717);
}

TEST_F(MainWindowTest, KeyTable)
{
    std::vector<int> mask;
    int resets = 0, clears = 0, copies = 0, dots = 0, stops = 0, helps = 0;
    auto& h = window.hooks();
    h.toggleStringMask = [&](int d) { mask.push_back(d); };
    h.resetMaskAndRange = [&] { ++resets; };
    h.clearFretboard = [&] { ++clears; };
    h.copyVoicingToFinder = [&] { ++copies; };
    h.nextDotStyle = [&] { ++dots; };
    h.stopPlayer = [&] { ++stops; };
    h.showHelp = [&] { ++helps; };

    QWidget* target = window.findChild<QWidget*>(QStringLiteral("Panel3"));
    QTest::keyClick(target, '3'); // Chords page: the string mask keys do nothing
    QTest::keyClick(target, 'c'); // not the finder page
    QTest::keyClick(target, 's'); // Chords page: copy to the finder
    QTest::keyClick(target, 'R'); // upper case does nothing
    QTest::keyClick(target, 'r');
    QTest::keyClick(target, Qt::Key_Space);
    QTest::keyClick(target, Qt::Key_Escape);
    QTest::keyClick(target, Qt::Key_F1);
    QTest::mouseClick(button("suiImageButton5"), Qt::LeftButton);
    QTest::keyClick(target, '7');
    QTest::keyClick(target, 's');
    QTest::mouseClick(button("suiImageButton20"), Qt::LeftButton);
    QTest::keyClick(target, 'c');
    EXPECT_EQ(mask, std::vector<int>{7});
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(dots, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(helps, 1);
    QTest::keyClick(target, 'f');
    EXPECT_TRUE(window.isContentMaximised());
}

TEST_F(MainWindowTest, ErrorsFromHandlersAreShownOnlyWithTheSwitchFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ErrorHandler& handler = FretloreApplication::errorHandler();
    const QString oldSwitch = handler.switchFile();
    handler.setSwitchFile(dir.filePath(QStringLiteral("exception.txt")));
    auto* errorWindow = new ErrorWindow;
    handler.setErrorWindow(errorWindow);
    window.hooks().resetMaskAndRange = [] { throw std::out_of_range("fret 49 outside 0..48"); };
    QWidget* target = window.findChild<QWidget*>(QStringLiteral("Panel3"));

    const int before = handler.handledCount();
    QTest::keyClick(target, 'r');
    EXPECT_EQ(handler.handledCount(), before + 1);
    EXPECT_FALSE(errorWindow->isVisible());

    QFile file(handler.switchFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QTest::keyClick(target, 'r');
    EXPECT_EQ(handler.handledCount(), before + 2);
    EXPECT_TRUE(errorWindow->isVisible());
    EXPECT_EQ(errorWindow->windowTitle(), QStringLiteral("Error!"));
    QTest::mouseClick(errorWindow->findChild<QWidget*>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_FALSE(errorWindow->isVisible());

    // The program goes on working.
    QTest::mouseClick(button("suiImageButton7"), Qt::LeftButton);
    EXPECT_EQ(window.state().pageTag, 5);

    handler.setSwitchFile(oldSwitch);
    handler.setErrorWindow(nullptr);
    delete errorWindow;
}

} // namespace
} // namespace fretlore
