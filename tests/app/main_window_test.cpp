/*
 * Checks the main window both on its own and after assemble() has joined it to preferences, the
 * fretboard controller and the practice window. Areas include the frame geometry, the page buttons
 * and the sheets they show, the root buttons, the key table (read through the window's request
 * signals), the maximise toggle and keyboard strip, and the error handler's switch file. The
 * heading tests read the rendered window pixel by pixel. Wherever assemble() is used, the
 * controller is held in a unique_ptr declared after the window, so it is destroyed first.
 */
#include "app/assemble.h"
#include "practice/qt/practice_window.h"
#include "app/error_handling.h"
#include "app/main_window.h"
#include "app/pages/snapshot_page.h"
#include "app/picture_button.h"
#include "app/preferences.h"
#include "fretboard/qt/fretboard_controller.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace fretlore {
namespace {

// Shows a bare window that has not been assembled, so these tests see only the window's own
// widgets and signals. Tests that need the fretboard assemble it themselves.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Finds a PictureButton by its object name. The result is null when there is no such child.
    PictureButton* button(const char* name) { return window.findChild<PictureButton*>(QLatin1String(name)); }

    MainWindow window;
};

TEST_F(MainWindowTest, BorderlessBlackFrameWithItsAreas)
{
    // 717 is the height with the keyboard strip shown. Hiding the strip takes 140 off, giving the
    // 577 seen below.
    EXPECT_EQ(window.size(), QSize(790, 717));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Fretlore"));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::black));
    const std::pair<const char*, QRect> areas[] = {
        {"titleBar", QRect(0, 0, 790, 44)},         {"keyboardStrip", QRect(1, 46, 790, 139)},
        {"fretboardView", QRect(0, 186, 790, 160)}, {"rootBar", QRect(0, 347, 785, 25)},
        {"pageBar", QRect(0, 373, 800, 28)},        {"pageArea", QRect(0, 373, 798, 369)},
    };
    for (const auto& [name, rect] : areas) {
        auto* w = window.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->geometry(), rect) << name;
        // Each area is a child of "container", so the rectangles above are in the container's
        // coordinates, not the window's.
        EXPECT_EQ(w->parentWidget()->objectName(), QStringLiteral("container")) << name;
    }
    for (const char* name : {"closeButton", "minimiseButton", "maximiseButton", "helpButton", "playButton",
                             "stopButton", "synthPadButton", "dotStyleButton", "magnifierButton"})
        EXPECT_NE(button(name), nullptr) << name;
}

TEST_F(MainWindowTest, FirstShowSelectsChordsPage)
{
    EXPECT_EQ(window.page(), Page::Chords);
    // The current page's button is disabled. Root button 1 is C, the starting root, and it is
    // disabled too.
    EXPECT_FALSE(button("chordsPageButton")->isEnabled());
    EXPECT_EQ(window.currentSheet(), Sheet::Chords);
    EXPECT_TRUE(window.hasBeenShown());
    EXPECT_FALSE(window.rootButton(1)->isEnabled());
}

TEST_F(MainWindowTest, EachPageButtonShowsItsPage)
{
    struct Case {
        const char* name;
        Page page;
        Sheet sheet;
        bool rootsShown;
    };
    // Order matters: each click's previous page is the case before it. The first case leaves
    // Chords, and the last one comes back to Chords from Options.
    const Case cases[] = {
        {"chordsPlusPageButton", Page::ChordsPlus, Sheet::Chords, true},
        {"arpeggiosPageButton", Page::Arpeggios, Sheet::Chords, true},
        {"scalesPageButton", Page::Scales, Sheet::Scales, true},
        {"scaleToChordsPageButton", Page::ScaleToChords, Sheet::Scales, true},
        {"findChordPageButton", Page::FindChord, Sheet::Finders, true},
        {"findScalePageButton", Page::FindScale, Sheet::Finders, true},
        {"threeInARowPageButton", Page::ThreeInARow, Sheet::Snapshots, false},
        {"optionsPageButton", Page::Options, Sheet::Options, false},
        {"chordsPageButton", Page::Chords, Sheet::Chords, true},
    };
    Page previous = Page::Chords;
    for (const auto& c : cases) {
        QTest::mouseClick(button(c.name), Qt::LeftButton);
        EXPECT_EQ(window.page(), c.page) << c.name;
        EXPECT_EQ(window.previousPage(), previous) << c.name;
        EXPECT_EQ(window.currentSheet(), c.sheet) << c.name;
        EXPECT_EQ(window.pageButton(c.page), button(c.name)) << c.name;
        EXPECT_FALSE(button(c.name)->isEnabled()) << c.name;
        // Root button 5 stands for the root bar, which is hidden on the snapshot and options
        // sheets.
        EXPECT_EQ(window.rootButton(5)->isVisible(), c.rootsShown) << c.name;
        // Leaving a page enables its button again and must not leave it drawn pressed.
        for (const auto& other : cases) {
            if (other.page != c.page) {
                EXPECT_TRUE(button(other.name)->isEnabled()) << c.name << " leaves " << other.name;
                // A button pressed while it became current must not come back drawn pressed.
                EXPECT_FALSE(button(other.name)->isDown()) << c.name << " leaves " << other.name << " down";
            }
        }
        previous = c.page;
    }
}

// A left click that changes the page raises one of the two reselect signals. A right click, or a
// click on the current page's disabled button, raises none.
TEST_F(MainWindowTest, RightButtonAndCurrentPageButtonDoNothing)
{
    int reselections = 0;
    QObject::connect(&window, &MainWindow::chordTypeReselectRequested, [&] { ++reselections; });
    QObject::connect(&window, &MainWindow::scaleReselectRequested, [&] { ++reselections; });
    QTest::mouseClick(button("scalesPageButton"), Qt::RightButton);
    EXPECT_EQ(window.page(), Page::Chords);
    EXPECT_EQ(reselections, 0);
    QTest::mouseClick(button("chordsPageButton"), Qt::LeftButton); // the current page: disabled
    EXPECT_EQ(reselections, 0);
    QTest::mouseClick(button("scalesPageButton"), Qt::LeftButton);
    EXPECT_EQ(reselections, 1);
    QTest::mouseClick(button("scalesPageButton"), Qt::LeftButton);
    EXPECT_EQ(reselections, 1);
}

TEST_F(MainWindowTest, ShowingAgainKeepsThePage)
{
    // The first-show selection of Chords is not repeated on a later show.
    QTest::mouseClick(button("optionsPageButton"), Qt::LeftButton);
    window.hide();
    window.show();
    EXPECT_EQ(window.page(), Page::Options);
    EXPECT_EQ(window.currentSheet(), Sheet::Options);
}

TEST_F(MainWindowTest, RootButtonsSetTheSharpRoot)
{
    // The root is the fretboard's to keep.
    Preferences preferences;
    // Assembling gives the controller that keeps the root. Without it, the root buttons would not
    // change currentRoot.
    const std::unique_ptr<FretboardController> fretboard(assemble(window, preferences).fretboard);
    int changes = 0;
    QObject::connect(&window, &MainWindow::rootChanged, [&] { ++changes; });
    // A right click is ignored. The left click on button 11 sets #A, emits rootChanged once, and
    // swaps which root button is disabled.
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
    // With the strip hidden, the fretboard moves up from y 186 to 46, and the window shrinks from
    // 717 to 577.
    window.showKeyboardStrip(false);
    EXPECT_EQ(window.height(), 577);
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("fretboardView"))->y(), 46);
    EXPECT_FALSE(window.keyboardArea()->isVisible());
    window.toggleMaximised();
    EXPECT_TRUE(window.isContentMaximised());
    EXPECT_EQ(window.container()->y(), 0);
    // Whatever size the window got, the content stands in its middle and inside it.
    EXPECT_EQ(window.container()->x(), std::max(0, (window.width() - window.container()->width()) / 2));
    window.resize(window.container()->width(), window.height()); // no window manager: no room gained
    EXPECT_EQ(window.container()->x(), 0);
    // Restoring puts the container back at the origin and keeps the strip-less height. Only
    // showing the strip brings back 717, which is also the remembered normal height.
    window.toggleMaximised();
    EXPECT_FALSE(window.isContentMaximised());
    EXPECT_EQ(window.container()->pos(), QPoint(0, 0));
    EXPECT_EQ(window.height(), 577);
    window.showKeyboardStrip(true);
    EXPECT_EQ(window.height(), 717);
    EXPECT_EQ(window.normalHeight(), 717);
}

// Each shortcut is counted through the signal it raises. Some keys act only on certain pages, so
// the page changes partway through.
TEST_F(MainWindowTest, KeyTable)
{
    std::vector<int> mask;
    int resets = 0, clears = 0, copies = 0, dots = 0, stops = 0, helps = 0;
    QObject::connect(&window, &MainWindow::stringMaskToggleRequested, [&](int d) { mask.push_back(d); });
    QObject::connect(&window, &MainWindow::maskAndRangeResetRequested, [&] { ++resets; });
    QObject::connect(&window, &MainWindow::clearFretboardRequested, [&] { ++clears; });
    QObject::connect(&window, &MainWindow::copyVoicingToFinderRequested, [&] { ++copies; });
    QObject::connect(&window, &MainWindow::nextDotStyleRequested, [&] { ++dots; });
    QObject::connect(&window, &MainWindow::stopRequested, [&] { ++stops; });
    QObject::connect(&window, &MainWindow::helpRequested, [&] { ++helps; });

    QWidget* target = window.findChild<QWidget*>(QStringLiteral("rootBar"));
    QTest::keyClick(target, '3'); // Chords page: the string mask keys do nothing
    QTest::keyClick(target, 'c'); // not the finder page
    QTest::keyClick(target, 's'); // Chords page: copy to the finder
    QTest::keyClick(target, 'R'); // upper case does nothing
    // Lower-case r resets mask and range, Space asks for the next dot style, Escape stops, and F1
    // asks for help: one each.
    QTest::keyClick(target, 'r');
    QTest::keyClick(target, Qt::Key_Space);
    QTest::keyClick(target, Qt::Key_Escape);
    QTest::keyClick(target, Qt::Key_F1);
    QTest::mouseClick(button("scalesPageButton"), Qt::LeftButton);
    // On Scales the string key 7 is passed on as 7. The s that follows adds no copy there, so
    // copies stays at the one from Chords.
    QTest::keyClick(target, '7');
    QTest::keyClick(target, 's');
    QTest::mouseClick(button("findChordPageButton"), Qt::LeftButton);
    QTest::keyClick(target, 'c');
    EXPECT_EQ(mask, std::vector<int>{7});
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(dots, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(helps, 1);
    // f toggles the maximised content.
    QTest::keyClick(target, 'f');
    EXPECT_TRUE(window.isContentMaximised());
}

TEST(AssembledWindow, PracticeOpensFromItsButtonAndItsKeyAndFollowsTheNeck)
{
    Preferences preferences;
    MainWindow window;
    const Parts parts = assemble(window, preferences);
    const std::unique_ptr<FretboardController> fretboard(parts.fretboard);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The practice window is opened first by the p key and then by its button. parts.practice()
    // must hand back the same window both times.
    QTest::keyClick(window.findChild<QWidget*>(QStringLiteral("rootBar")), 'p');
    PracticeWindow* practice = parts.practice();
    EXPECT_TRUE(practice->isVisible());
    practice->close();
    QTest::mouseClick(window.practiceButton(), Qt::LeftButton);
    EXPECT_TRUE(practice->isVisible());
    EXPECT_EQ(parts.practice(), practice); // one window, made once
    // The practice board follows the neck: fretboard type 6 and capo 3 set on the controller show
    // up in its scene and neck.
    fretboard->chooseFretboardType(6);
    EXPECT_EQ(practice->board()->scene().fretboard.type, 6);
    fretboard->setCapo(3);
    EXPECT_EQ(practice->board()->neck().capo(), 3);
    practice->close();
}

// With a radio button focused, Space must choose it rather than trigger the window's dot-style
// shortcut. The Gibson choice is checked as fretboard type 2, with the dot style unchanged.
TEST(AssembledWindow, SpaceOnAFocusedRadioButtonChoosesIt)
{
    Preferences preferences;
    MainWindow window;
    // The controller goes before the widgets it draws on, whatever way the test ends.
    const std::unique_ptr<FretboardController> fretboard(assemble(window, preferences).fretboard);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.pageButton(Page::Options), Qt::LeftButton);
    // The Gibson radio button is found by its caption.
    QRadioButton* gibson = nullptr;
    for (auto* radio : window.findChildren<QRadioButton*>())
        if (radio->text() == QLatin1String("Gibson"))
            gibson = radio;
    ASSERT_NE(gibson, nullptr);
    gibson->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), gibson);
    const DotStyle style = window.state().display.dotStyle;
    QTest::keyClick(gibson, Qt::Key_Space);
    EXPECT_TRUE(gibson->isChecked());
    EXPECT_EQ(window.state().fretboard.type, 2);
    EXPECT_EQ(window.state().display.dotStyle, style) << "Space went to the radio button, not to the dot style";
}

TEST(AssembledWindow, TheAboutLabelOnTheOptionsPageAsksForTheAboutWindow)
{
    Preferences preferences;
    MainWindow window;
    const std::unique_ptr<FretboardController> fretboard(assemble(window, preferences).fretboard);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.pageButton(Page::Options), Qt::LeftButton);
    auto* about = window.findChild<QLabel*>(QStringLiteral("aboutLabel"));
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(about->isVisible());
    int requests = 0;
    QObject::connect(&window, &MainWindow::aboutRequested, [&requests] { ++requests; });
    // On the word itself: the label answers to its link only.
    const QPoint word(about->width() - about->fontMetrics().horizontalAdvance(QStringLiteral("About")) / 2 - 1,
                      about->height() / 2);
    QTest::mouseClick(about, Qt::LeftButton, {}, word);
    EXPECT_EQ(requests, 1);
}

// The error handler is application-wide: every handled exception is counted, but the error window
// opens only while the switch file exists. The handler's old switch file is restored at the end
// for later tests.
TEST_F(MainWindowTest, ErrorsFromHandlersAreShownOnlyWithTheSwitchFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ErrorHandler& handler = FretloreApplication::errorHandler();
    const QString oldSwitch = handler.switchFile();
    handler.setSwitchFile(dir.filePath(QStringLiteral("exception.txt")));
    auto* errorWindow = new ErrorWindow;
    handler.setErrorWindow(errorWindow);
    // Pressing r makes this handler throw, so the exception comes through the window's event
    // handling.
    QObject::connect(&window, &MainWindow::maskAndRangeResetRequested,
                     [] { throw std::out_of_range("fret 49 outside 0..48"); });
    QWidget* target = window.findChild<QWidget*>(QStringLiteral("rootBar"));

    const int before = handler.handledCount();
    QTest::keyClick(target, 'r');
    EXPECT_EQ(handler.handledCount(), before + 1);
    EXPECT_FALSE(errorWindow->isVisible());

    // An empty file is enough; only its existence turns the error window on.
    QFile file(handler.switchFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QTest::keyClick(target, 'r');
    EXPECT_EQ(handler.handledCount(), before + 2);
    EXPECT_TRUE(errorWindow->isVisible());
    EXPECT_EQ(errorWindow->windowTitle(), QStringLiteral("Error!"));
    QTest::mouseClick(errorWindow->findChild<QWidget*>(QStringLiteral("closeButton")), Qt::LeftButton);
    EXPECT_FALSE(errorWindow->isVisible());

    // The program goes on working.
    QTest::mouseClick(button("optionsPageButton"), Qt::LeftButton);
    EXPECT_EQ(window.page(), Page::Options);

    handler.setSwitchFile(oldSwitch);
    // The handler lets go of the error window before it is deleted, so it holds no pointer to a
    // destroyed window.
    handler.setErrorWindow(nullptr);
    delete errorWindow;
}

// The headings of the pages, as the window shows them.
class PageHeadings : public ::testing::Test {
protected:
    void SetUp() override
    {
        parts = assemble(window, preferences);
        fretboard.reset(parts.fretboard);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Amber means red above 150, green at least 30 below red, and blue at least 30 below green.
    // For example, (220, 150, 40) passes and (200, 200, 200) fails.
    static bool amber(QRgb c) { return qRed(c) > 150 && qGreen(c) + 30 < qRed(c) && qBlue(c) + 30 < qGreen(c); }
    static bool lightGrey(QRgb c)
    {
        // Light grey means red above 150, with neighbouring channels within 12 of each other. For
        // example, (180, 175, 170) passes.
        return qRed(c) > 150 && std::abs(qRed(c) - qGreen(c)) < 12 && std::abs(qGreen(c) - qBlue(c)) < 12;
    }

    // The window's picture on a page.
    QImage shot(Page page)
    {
        QTest::mouseClick(window.pageButton(page), Qt::LeftButton);
        return window.grab().toImage();
    }
    // The widget's rectangle in the window.
    QRect inWindow(const QWidget* widget) { return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()); }
    // Counts the pixels of the area that pass the test; the leftmost such column goes to left.
    static int count(const QImage& image, const QRect& area, bool (*test)(QRgb), int* left = nullptr)
    {
        // Rows are scanned from the top, so a later row can hold a smaller x. left therefore takes
        // the first hit and then any smaller column.
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(image.pixel(x, y))) {
                    ++n;
                    if (left && (n == 1 || x < *left))
                        *left = x;
                }
        return n;
    }

    Preferences preferences;
    MainWindow window;
    Parts parts;
    std::unique_ptr<FretboardController> fretboard;
};

// Arpeggios has the note editor where the chord pages have their positions and shape: their
// headings go with them.
TEST_F(PageHeadings, ArpeggiosHasNoPositionsOrShapeHeading)
{
    const QWidget* header = window.findChild<QWidget*>(QStringLiteral("chordPageHeader"));
    ASSERT_NE(header, nullptr);
    const QWidget* grid = window.findChild<QWidget*>(QStringLiteral("positionGrid"));
    ASSERT_NE(grid, nullptr);
    const QRect band = inWindow(header);
    // The header band is split at 8 pixels left of the grid. For example, with the header spanning
    // x 0 to 789 and the grid starting at 300, the right part starts at 292 and is 497 wide, and
    // the left part covers x 0 to 291.
    const QRect rightOfChord(inWindow(grid).left() - 8, band.top(), band.right() - inWindow(grid).left() + 8,
                             band.height());
    const QRect leftColumns(band.left(), band.top(), rightOfChord.left() - band.left(), band.height());
    for (const Page page : {Page::Chords, Page::ChordsPlus}) {
        const QImage image = shot(page);
        // More than 50 amber pixels count as headings being drawn there.
        EXPECT_GT(count(image, rightOfChord, amber), 50) << "positions and shape headings";
    }
    const QImage arpeggios = shot(Page::Arpeggios);
    // On Arpeggios the right part has no amber at all, while the left columns keep theirs.
    EXPECT_EQ(count(arpeggios, rightOfChord, amber), 0);
    EXPECT_GT(count(arpeggios, leftColumns, amber), 50) << "chord types and chord headings stay";
}

// Every page's headings look alike: amber capitals, the first one at the page margin.
TEST_F(PageHeadings, ScalesHeadingsLookLikeTheChordPages)
{
    const QWidget* header = window.findChild<QWidget*>(QStringLiteral("chordPageHeader"));
    ASSERT_NE(header, nullptr);
    int chordLeft = -1;
    const QImage chords = shot(Page::Chords);
    // chordLeft is the leftmost amber column of the Chords header, the margin the scale family
    // heading must match.
    ASSERT_GT(count(chords, inWindow(header), amber, &chordLeft), 0);

    const QImage scales = shot(Page::Scales);
    for (const char* name : {"ScaleFamiliesHeading", "ScaleFormulaHeading", "EquivalentScalesHeading"}) {
        const QWidget* heading = window.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(heading, nullptr) << name;
        ASSERT_TRUE(heading->isVisible()) << name;
        int left = -1;
        EXPECT_GT(count(scales, inWindow(heading), amber, &left), 50) << name;
        // A heading drawn in light grey, even in part, fails here.
        EXPECT_EQ(count(scales, inWindow(heading), lightGrey), 0) << name;
        if (std::string_view(name) == "ScaleFamiliesHeading") {
            EXPECT_EQ(left, chordLeft) << "the same left margin";
        }
    }
}

// "Larger view" and "Save image" work from the start and look it: their captions are as light as
// the page's other live text, not grey on black.
TEST_F(PageHeadings, TheSnapshotButtonsDoNotLookSwitchedOff)
{
    QTest::mouseClick(window.pageButton(Page::ThreeInARow), Qt::LeftButton);
    // The first snapshot slot is clicked before the buttons are read.
    QTest::mouseClick(parts.snapshots->slot(0), Qt::LeftButton, {}, QPoint(30, 30));
    const QImage image = shot(Page::ThreeInARow);
    for (const char* name : {"largerViewButton", "saveSnapshotsButton"}) {
        const QWidget* button = window.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        int brightest = 0;
        const QRect area = inWindow(button);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                brightest = std::max(brightest, qGray(image.pixel(x, y)));
        // At least one pixel with a grey of 200 or more means the caption is drawn light rather
        // than dimmed.
        EXPECT_GE(brightest, 200) << name;
    }
}

} // namespace
} // namespace fretlore
