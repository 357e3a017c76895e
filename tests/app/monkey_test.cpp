// The assembled window under a few thousand random user events: nothing reaches the error handler,
// no window is left behind, and the window still does what it is asked afterwards.

#include "monkey.h"

#include "app/error_handling.h"
#include "app/preferences.h"
#include "fretboard/qt/fretboard_controller.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fretlore {
namespace {

TEST(Monkey, ThousandsOfRandomEventsLeaveAWorkingWindow)
{
    Preferences preferences;
    MainWindow window;
    const Parts parts = assemble(window, preferences);
    const std::unique_ptr<FretboardController> fretboard(parts.fretboard);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int errors = FretloreApplication::errorHandler().handledCount();
    const qsizetype windows = QApplication::topLevelWidgets().size();

    for (const unsigned seed : {1u, 2u, 3u}) {
        test_support::Monkey monkey(window, parts, seed);
        monkey.runUntil(1000);
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(FretloreApplication::errorHandler().handledCount(), errors);
        // Every window it opened was closed, and none was made anew for each opening.
        test_support::Monkey::closeOpenWindows();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != &window && top->objectName() != QLatin1String("helpWindow")) {
                EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
            }
        }
        // Made once and kept: the help, the larger view, the practice, tuner and progressions windows.
        EXPECT_LE(QApplication::topLevelWidgets().size(), windows + 5);
    }

    // Still the window it was: Chords on C shows C major's first voicing.
    if (!window.isVisible())
        window.show();
    if (window.isMaximized())
        window.showNormal();
    QTest::mouseClick(window.pageButton(Page::Chords), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("rootButtonC")), Qt::LeftButton);
    EXPECT_EQ(window.page(), Page::Chords);
    EXPECT_EQ(window.state().display.mode, DisplayMode::Chord);
    const auto* voicing = std::get_if<Voicing>(&window.state().display.item);
    ASSERT_NE(voicing, nullptr);
    EXPECT_FALSE(voicing->silent());
}

} // namespace
} // namespace fretlore
