// The windows around the main one: About and splash, the larger view, and the help.

#include "app/about_window.h"
#include "app/assemble.h"
#include "app/help.h"
#include "app/larger_view.h"
#include "app/main_window.h"
#include "app/picture_button.h"
#include "fretboard/qt/fretboard_controller.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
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
    EXPECT_EQ(about.picture()->size(), QSize(345, 489));
    EXPECT_TRUE(about.windowFlags() & Qt::WindowStaysOnTopHint);
    QTest::qWait(500);
    EXPECT_FALSE(about.isVisible());

    // Opened within the first three seconds, it blocks until the timer closes it.
    about.showAbout();
    const qint64 elapsed = clock.elapsed();
    // It closes on the timer, not before; how much later depends on the machine's load.
    EXPECT_GE(elapsed, AboutWindow::kTimerMs - 50);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.timer()->isActive()) << "the timer fires once";
}

TEST(AboutWindow, ClosesOnAClickOrAKeyAndStaysOpenAfterTheTimerHasFired)
{
    AboutWindow about;
    about.timer()->stop();
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.picture(), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());

    about.show();
    QTest::keyClick(&about, Qt::Key_A);
    EXPECT_FALSE(about.isVisible());

    about.show();
    QTest::qWait(50);
    EXPECT_TRUE(about.isVisible());
    about.close();
}

TEST(LargerView, DragMovesThePictureAndClosingBringsItBackToTheLeftEdge)
{
    LargerViewWindow view;
    QImage picture(790, 160, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkGreen);
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Z)}) {
        view.present(picture, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        PictureArea* area = view.pictureArea();
        EXPECT_EQ(area->pos(), QPoint(0, 200));
        EXPECT_EQ(area->cursor().shape(), Qt::SizeAllCursor);

        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(100, 50));
        QMouseEvent move(QEvent::MouseMove, QPointF(160, 90), area->mapToGlobal(QPointF(160, 90)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(160, 90));
        EXPECT_EQ(area->pos(), QPoint(60, 240));

        if (key == Qt::Key_Z)
            QTest::keyClick(&view, 'z');
        else
            QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_FALSE(view.isVisible());
        EXPECT_EQ(area->x(), 0);
        EXPECT_TRUE(area->picture().isNull());
    }
    // The close button closes it too.
    view.present(picture, 10);
    view.show();
    QTest::mouseClick(view.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
}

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
    MainWindow window;
    const Parts parts = assemble(window);
    const std::unique_ptr<FretboardController> fretboard(parts.fretboard);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(window.pageButton(Page::FindScale), Qt::LeftButton);
    QTest::keyClick(window.findChild<QWidget*>(QStringLiteral("rootBar")), Qt::Key_F1);
    HelpWindow* help = parts.help;
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->currentContext(), 707);
    EXPECT_EQ(help->browser()->source().fragment(), QStringLiteral("context-707"));
    EXPECT_TRUE(QFile::exists(helpFilePath()));
    // The section stands at the top: its heading is the first thing in view.
    QTextBrowser* browser = help->browser();
    const int findScaleAt = browser->verticalScrollBar()->value();
    EXPECT_GT(findScaleAt, 0);
    const QTextCursor top = browser->cursorForPosition(QPoint(4, 4));
    EXPECT_TRUE(top.block().text().contains(QStringLiteral("Find Scale"))) << top.block().text().toStdString();

    // The "?" button on Chords goes back up to the first page's section.
    QTest::mouseClick(window.pageButton(Page::Chords), Qt::LeftButton);
    QTest::mouseClick(window.helpButton(), Qt::LeftButton);
    EXPECT_EQ(help->currentContext(), 701);
    EXPECT_LT(browser->verticalScrollBar()->value(), findScaleAt);
    help->close();
}

TEST_F(HelpTest, EveryPageHasASectionAndAFileAlreadyThereIsKept)
{
    QFile resource(QStringLiteral(":/help/fretlore.html"));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(resource.readAll());
    for (Page page : {Page::Chords, Page::ChordsPlus, Page::Arpeggios, Page::Scales, Page::ScaleToChords,
                      Page::FindChord, Page::FindScale, Page::ThreeInARow, Page::Options})
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"context-%1\"").arg(helpContext(page)))) << helpContext(page);

    const QString path = helpFilePath();
    ensureHelpFile(path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), html);
    written.close();

    // A help file that is there is used as it stands.
    ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
    written.write("<a name=\"context-701\"></a>mine");
    written.close();
    ensureHelpFile(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("<a name=\"context-701\"></a>mine"));
}

TEST_F(HelpTest, TheSplashFollowsTheSettingsFilesFirstLine)
{
    EXPECT_TRUE(splashWantedAtStart()) << "no settings file";
    QFile settings(config.filePath(QStringLiteral("fretlore.ini")));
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
    EXPECT_THROW(ensureHelpFile(config.filePath(QStringLiteral("plain/Fretlore.html"))), std::runtime_error);
}

} // namespace
} // namespace fretlore
