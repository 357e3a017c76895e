// The windows around the main one: About and splash, the larger view, and the help.

#include "app/about_window.h"
#include "app/assemble.h"
#include "app/help.h"
#include "app/larger_view.h"
#include "app/main_window.h"
#include "app/pages/options_page.h"
#include "app/pages/sound_settings_group.h"
#include "app/picture_button.h"
#include "app/preferences.h"
#include "chords/playback.h"
#include "fretboard/qt/fretboard_controller.h"
#include "widgets/string_grid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace fretlore {
namespace {

TEST(AboutWindow, WithoutASplashAnAboutOpenedEarlyIsClosedByTheTimer)
{
    QElapsedTimer clock;
    clock.start();
    AboutWindow about; // splash unticked: created, never shown
    EXPECT_FALSE(about.isVisible());
    // The picture's size as the test expects it.
    EXPECT_EQ(about.picture()->size(), QSize(345, 489));
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    // Half a second later it is still hidden: the timer does not show it.
    QTest::qWait(500);
    EXPECT_FALSE(about.isVisible());

    // Opened within the first three seconds, it blocks until the timer closes it.
    about.showAbout();
    // showAbout returns only after the window has closed, so the time elapsed since creation shows
    // when the timer fired.
    const qint64 elapsed = clock.elapsed();
    // It closes on the timer, not before; how much later depends on the machine's load.
    EXPECT_GE(elapsed, AboutWindow::kTimerMs - 50);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.timer()->isActive()) << "the timer fires once";
}

TEST(AboutWindow, ClosesOnAClickOrAKeyAndStaysOpenAfterTheTimerHasFired)
{
    AboutWindow about;
    // With the timer stopped only the click and the key below can close the window.
    about.timer()->stop();
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.picture(), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());

    about.show();
    QTest::keyClick(&about, Qt::Key_A);
    EXPECT_FALSE(about.isVisible());

    about.show();
    // With the timer stopped, nothing closes it within 50 milliseconds.
    QTest::qWait(50);
    EXPECT_TRUE(about.isVisible());
    about.close();
}

TEST(LargerView, DragMovesThePictureAndClosingBringsItBackToTheLeftEdge)
{
    LargerViewWindow view;
    QImage picture(790, 160, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkGreen);
    // The same checks run twice: closing with Escape once and with Z once.
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Z)}) {
        view.present(picture, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        PictureArea* area = view.pictureArea();
        // The second argument of present sets the area's top, 200 here.
        EXPECT_EQ(area->pos(), QPoint(0, 200));
        EXPECT_EQ(area->cursor().shape(), Qt::SizeAllCursor);

        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(100, 50));
        // Sent directly with the left button held, because QTest offers no mouse move that carries
        // button state.
        QMouseEvent move(QEvent::MouseMove, QPointF(160, 90), area->mapToGlobal(QPointF(160, 90)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(160, 90));
        // The drag from (100, 50) to (160, 90) moves the area by (60, 40), from (0, 200) to (60,
        // 240).
        EXPECT_EQ(area->pos(), QPoint(60, 240));

        if (key == Qt::Key_Z)
            QTest::keyClick(&view, 'z');
        else
            QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_FALSE(view.isVisible());
        // Closing puts the area back at the left edge and drops the picture.
        EXPECT_EQ(area->x(), 0);
        EXPECT_TRUE(area->picture().isNull());
    }
    // The close button closes it too.
    view.present(picture, 10);
    view.show();
    QTest::mouseClick(view.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
}

// Each test points FRETLORE_CONFIG_DIR at a fresh temporary folder and sets the old value back
// afterwards.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        old = qgetenv("FRETLORE_CONFIG_DIR");
        qputenv("FRETLORE_CONFIG_DIR", config.path().toUtf8());
    }
    void TearDown() override { qputenv("FRETLORE_CONFIG_DIR", old); }

    QTemporaryDir config;
    QByteArray old;
};

TEST_F(HelpTest, F1OnFindScaleOpensTheHelpAtItsSection)
{
    Preferences preferences;
    MainWindow window;
    const Parts parts = assemble(window, preferences);
    // The fretboard controller from assemble is owned here and deleted when the test ends.
    const std::unique_ptr<FretboardController> fretboard(parts.fretboard);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(window.pageButton(Page::FindScale), Qt::LeftButton);
    // F1 goes to a widget of the Find Scale page, so the help opens at that page's context.
    QTest::keyClick(window.findChild<QWidget*>(QStringLiteral("rootBar")), Qt::Key_F1);
    HelpWindow* help = parts.help;
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->currentContext(), 707);
    // The context number becomes the anchor "context-707" in the source's fragment.
    EXPECT_EQ(help->browser()->source().fragment(), QStringLiteral("context-707"));
    EXPECT_TRUE(QFile::exists(helpFilePath()));
    // The section stands at the top: its heading is the first thing in view.
    QTextBrowser* browser = help->browser();
    const int findScaleAt = browser->verticalScrollBar()->value();
    EXPECT_GT(findScaleAt, 0);
    // The cursor near the top left of the view falls in the first block shown.
    const QTextCursor top = browser->cursorForPosition(QPoint(4, 4));
    EXPECT_TRUE(top.block().text().contains(QStringLiteral("Find Scale"))) << top.block().text().toStdString();

    // The "?" button on Chords goes back up to the first page's section.
    QTest::mouseClick(window.pageButton(Page::Chords), Qt::LeftButton);
    QTest::mouseClick(window.helpButton(), Qt::LeftButton);
    EXPECT_EQ(help->currentContext(), 701);
    // A smaller scroll value means the Chords section lies earlier in the document.
    EXPECT_LT(browser->verticalScrollBar()->value(), findScaleAt);
    help->close();
}

TEST_F(HelpTest, EveryPageHasASectionAndAFileAlreadyThereIsKept)
{
    QFile resource(QStringLiteral(":/help/fretlore.html"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(resource.readAll());
    // Each page's anchor name is built from its helpContext number.
    for (Page page : {Page::Chords, Page::ChordsPlus, Page::Arpeggios, Page::Scales, Page::ScaleToChords,
                      Page::FindChord, Page::FindScale, Page::ThreeInARow, Page::Options})
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"context-%1\"").arg(helpContext(page)))) << helpContext(page);

    const QString path = helpFilePath();
    // The first call writes the file from the resource, byte for byte the same.
    ensureHelpFile(path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), html);
    written.close();

    // A help file that is there is used as it stands.
    ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write("<a name=\"context-701\"></a>mine");
    written.close();
    // A second call keeps the file that is already there.
    ensureHelpFile(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("<a name=\"context-701\"></a>mine"));
}

// The sentences of the help that name a control, a direction or what a view covers agree with the
// program as it runs.
TEST_F(HelpTest, TheHelpSaysWhatTheProgramDoes)
{
    QFile resource(QStringLiteral(":/help/fretlore.html"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(resource.readAll());

    Preferences preferences;
    MainWindow window;
    const Parts parts = assemble(window, preferences);
    const std::unique_ptr<FretboardController> fretboard(parts.fretboard);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The Options page's check boxes by the captions they show.
    auto* options = window.findChild<OptionsPage*>(QStringLiteral("OptionsPage"));
    ASSERT_NE(options, nullptr);
    for (const QCheckBox* box :
         {options->keyNamesBox(), options->fretNumbersBox(), options->leftHandedBox(), options->splashBox()})
        EXPECT_TRUE(html.contains(box->text())) << box->text().toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("key names")));

    // Slower scales: the slider named by its caption, moved the way that lengthens the interval.
    const QString caption = SoundSettingsGroup::noteIntervalText(10).section(QStringLiteral("  "), 0, 0);
    QString escaped = caption;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>%1</b> slider to the left").arg(escaped)));
    // A longer interval gives fewer ticks, so lengthening it moves the slider to the left.
    EXPECT_GT(noteIntervalTicks(10), noteIntervalTicks(150)) << "left is the lower end";

    // The larger view of 3 In a Row covers the page bar, and the help says so.
    QTest::mouseClick(window.pageButton(Page::ThreeInARow), Qt::LeftButton);
    auto* larger = window.findChild<QAbstractButton*>(QStringLiteral("largerViewButton"));
    ASSERT_NE(larger, nullptr);
    larger->click();
    const QWidget* pageBar = window.findChild<QWidget*>(QStringLiteral("pageBar"));
    // The centre of the page bar in window coordinates; childAt gives the topmost widget at that
    // point.
    const QPoint onPageBar = pageBar->mapTo(&window, pageBar->rect().center());
    const QWidget* hit = window.childAt(onPageBar);
    EXPECT_FALSE(hit == pageBar || pageBar->isAncestorOf(hit)) << "the page bar is under the larger view";
    EXPECT_TRUE(html.contains(QStringLiteral("The larger view covers the page bar")));
    EXPECT_FALSE(html.contains(QStringLiteral("stays while you visit other pages")));
    // A second click closes the larger view again.
    larger->click();
}

// Every item of the window's menus, in each state the menus take, is named in the help.
TEST_F(HelpTest, EveryMenuItemOfTheWindowHasItsParagraph)
{
    QFile resource(QStringLiteral(":/help/fretlore.html"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    QTextDocument document;
    document.setHtml(QString::fromUtf8(resource.readAll()));
    // As simplified plain text, markup and line breaks cannot split an item's name.
    const QString help = document.toPlainText().simplified();

    Preferences preferences;
    MainWindow window;
    const Parts parts = assemble(window, preferences);
    const std::unique_ptr<FretboardController> fretboard(parts.fretboard);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.selectPage(Page::Chords);

    QStringList items;
    const auto collect = [&items](const QMenu* menu) {
        for (const QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                items << action->text();
    };
    auto* fretboardMenu = window.findChild<QMenu*>(QStringLiteral("fretboardMenu"));
    ASSERT_NE(fretboardMenu, nullptr);
    auto* grid = window.findChild<StringGrid*>(QStringLiteral("positionGrid"));
    ASSERT_NE(grid, nullptr);
    const QPoint cell = grid->cellRect(1, 0)->center();
    // The grid's own menu, made afresh for each right click.
    const auto gridMenu = [&] {
        // Emitting the signal directly runs the grid's menu code as a right click on cell (1, 0)
        // would; the menu is then found among the grid's children.
        emit grid->customContextMenuRequested(cell);
        return grid->findChild<QMenu*>();
    };
    // The menus are read in two states, so some items may be collected twice.
    for (int round = 0; round < 2; ++round) {
        emit fretboardMenu->aboutToShow();
        collect(fretboardMenu);
        QMenu* menu = gridMenu();
        ASSERT_NE(menu, nullptr);
        collect(menu);
        // The second round with a chord on the sheet.
        if (round == 0)
            menu->actions().front()->trigger();
        // Deleted so that the next round finds the newly made menu.
        delete menu;
    }
    ASSERT_GE(items.size(), 10);
    for (QString item : items) {
        // A count such as " (3 chords)" is removed, because the help names the item without it.
        item.remove(QRegularExpression(QStringLiteral(" \\(\\d+ chords?\\)$")));
        EXPECT_TRUE(help.contains(item)) << item.toStdString();
    }
}

// The help opens beside the main window where the screen has room, and the keyboard closes it.
TEST(HelpPlacement, BesideTheMainWindowWhereTheScreenHasRoom)
{
    // The help window's size used in every case.
    const QSize help(640, 720);
    const struct {
        const char* what;
        QRect main;
        QRect available;
        QRect expected;
    } cases[] = {
        {"room on the right", {100, 50, 790, 717}, {0, 0, 1920, 1080}, {898, 50, 640, 720}},
        {"room on the left only", {1100, 50, 790, 717}, {0, 0, 1920, 1080}, {452, 50, 640, 720}},
        {"no room: the wider side, as narrow as it reads", {300, 0, 790, 717}, {0, 0, 1280, 800}, {0, 0, 480, 720}},
        {"centred on a narrow screen", {245, 153, 790, 717}, {0, 0, 1280, 1024}, {800, 153, 480, 720}},
        {"a short screen keeps it inside", {0, 400, 790, 717}, {0, 0, 1920, 900}, {798, 180, 640, 720}},
        {"too narrow beside it: narrowed into the room", {100, 50, 790, 717}, {0, 0, 1440, 900}, {898, 50, 542, 720}},
        {"too little room to read: the edge, over the window's right", {100, 50, 790, 717}, {0, 0, 1280, 1024},
         {800, 50, 480, 720}},
        {"no room beside it: under it", {100, 0, 790, 717}, {0, 0, 1024, 1600}, {100, 725, 640, 720}},
    };
    // With room on the right the help sits 8 pixels past the window's right edge, 100 + 790 + 8 =
    // 898; with room only on the left it ends 8 pixels before it, 1100 - 8 - 640 = 452; under the
    // window it starts at 0 + 717 + 8 = 725.
    for (const auto& c : cases)
        EXPECT_EQ(besideWindow(c.main, help, c.available), c.expected) << c.what;
}

TEST_F(HelpTest, TheHelpOpensBesideTheWindowAndEscapeOrCtrlWClosesIt)
{
    Preferences preferences;
    MainWindow window;
    const Parts parts = assemble(window, preferences);
    const std::unique_ptr<FretboardController> fretboard(parts.fretboard);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    HelpWindow* help = parts.help;
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::CTRL, Qt::Key_W)}) {
        QTest::mouseClick(window.helpButton(), Qt::LeftButton);
        ASSERT_TRUE(help->isVisible());
        // Expected where besideWindow puts the preferred size beside the frame, within the
        // screen's available area.
        EXPECT_EQ(help->geometry(), besideWindow(window.frameGeometry(), HelpWindow::kPreferredSize,
                                                 window.screen()->availableGeometry()));
        // The keys go to the browser, so they must work while the focus is inside it.
        QTest::keyClick(help->browser(), keys.key(), keys.keyboardModifiers());
        EXPECT_FALSE(help->isVisible()) << QKeySequence(keys).toString().toStdString();
    }
}

TEST_F(HelpTest, TheSplashFollowsTheSettingsFilesFirstLine)
{
    // With no settings file the splash is shown.
    EXPECT_TRUE(splashWantedAtStart()) << "no settings file";
    QFile settings(config.filePath(QStringLiteral("fretlore.ini")));
    // Lines end in CR LF; only a first line of exactly "True" asks for the splash, so "true" does
    // not.
    for (const auto& [first, wanted] : {std::pair{"False", false}, {"True", true}, {"true", false}}) {
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(QByteArray(first) + "\r\n0\r\n");
        settings.close();
        EXPECT_EQ(splashWantedAtStart(), wanted) << first;
    }
}

TEST_F(HelpTest, AHelpFileThatCannotBeWrittenIsAnError)
{
    QFile plain(config.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A path that runs through a plain file cannot be written, and that is reported as a
    // runtime_error.
    EXPECT_THROW(ensureHelpFile(config.filePath(QStringLiteral("plain/Fretlore.html"))), std::runtime_error);
}

} // namespace
} // namespace fretlore
