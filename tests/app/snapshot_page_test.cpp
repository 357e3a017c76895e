// "3 In a Row" in the assembled window: slots, captions, the larger view, saving and "z".

#include "app/assemble.h"
#include "app/larger_view.h"
#include "app/main_window.h"
#include "app/pages/snapshot_page.h"
#include "app/picture_button.h"
#include "app/picture_export.h"
#include "app/preferences.h"
#include "chords/qt/chord_page.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/snapshots.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace fretlore {
namespace {

// Runs the checks once the modal larger view is up, then closes it with a key as the user would.
void whileLargerViewShown(LargerViewWindow* view, std::function<void()> checks, bool* ran)
{
    // The timer is parented to the view, so it is deleted with the view if it never fires. The
    // checks run from this timer because the key click that opens the modal view returns only
    // after the view closes, as the ASSERT_TRUE(ran) that follows each call relies on.
    auto* poll = new QTimer(view);
    QObject::connect(poll, &QTimer::timeout, view, [view, poll, checks, ran] {
        // Ticks that come before the view is shown return without stopping the timer, so polling
        // goes on until the view appears.
        if (!view->isVisible())
            return;
        // Stopping first keeps a later tick from running the checks a second time; deleteLater is
        // used because the timer's own slot is still running.
        poll->stop();
        poll->deleteLater();
        checks();
        *ran = true;
        // Closing the view ends its modal loop, which lets the caller's key click return.
        QTest::keyClick(view, 'z');
    });
    poll->start(20);
}

// Each test builds the whole window through assemble, shows it and works on the snapshot page that
// assemble returns.
class SnapshotPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parts = assemble(window, preferences);
        // The fixture takes ownership of the fretboard controller, so it is deleted when the
        // fixture is destroyed.
        fretboard.reset(parts.fretboard);
        window.show();
        // Visibility and geometry checks mean little until the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        page = parts.snapshots;
    }

    void goToSnapshots() { QTest::mouseClick(window.pageButton(Page::ThreeInARow), Qt::LeftButton); }
    // The click lands inside the slot at (30, 30), away from its edges.
    void clickSlot(int index) { QTest::mouseClick(page->slot(index), Qt::LeftButton, {}, QPoint(30, 30)); }

    Preferences preferences;
    MainWindow window;
    Parts parts;
    // Members are destroyed in reverse order, so the fretboard goes first, then parts, window and
    // preferences.
    std::unique_ptr<FretboardController> fretboard;
    SnapshotPage* page = nullptr;
};

TEST_F(SnapshotPageTest, StartsEmptyAndASnapshotFillsTheSlotWithItsCaption)
{
    goToSnapshots();
    for (int i = 0; i < 3; ++i) {
        // An empty slot shows its prompt and hides its caption, and the button bar stays hidden
        // until a slot is filled.
        EXPECT_FALSE(page->slot(i)->filled());
        EXPECT_TRUE(page->slot(i)->prompt()->isVisible());
        EXPECT_FALSE(page->caption(i)->isVisible());
    }
    EXPECT_FALSE(page->buttonBar()->isVisible());
    EXPECT_EQ(page->largerViewButton()->text(), QStringLiteral("Larger view"));

    // The Chords page showed C "maj" at start: the caption is the chord name caption's text.
    const ChordPage* chords = window.sheet(Sheet::Chords)->findChild<ChordPage*>();
    ASSERT_NE(chords, nullptr);
    clickSlot(1);
    EXPECT_TRUE(page->slot(1)->filled());
    EXPECT_FALSE(page->slot(1)->prompt()->isVisible());
    EXPECT_TRUE(page->caption(1)->isVisible());
    EXPECT_EQ(page->caption(1)->text(), chords->chordNameLabel()->text());
    EXPECT_FALSE(page->caption(1)->text().isEmpty());
    EXPECT_TRUE(page->buttonBar()->isVisible());
    // The slot shows the snapshot stretched to its size; the band is the live picture's rows 25..159.
    EXPECT_EQ(page->slot(1)->shownPicture().size(), QSize(593, 101));
    // Exact pixel equality shows that the snapshot was copied from the live view at the moment of
    // the click.
    EXPECT_EQ(page->slot(1)->picture(), fretboard->renderer().view().copy(0, 25, 790, 135));

    // Picked notes on Find Scale give no caption.
    QTest::mouseClick(window.pageButton(Page::FindScale), Qt::LeftButton);
    // Recording selected notes with an empty list makes the fretboard's display one that carries
    // no chord name.
    fretboard->recordDisplay(DisplayMode::SelectedNotes, NoteList{});
    goToSnapshots();
    clickSlot(2);
    // The caption label is still shown after a snapshot, but its text is empty.
    EXPECT_TRUE(page->caption(2)->isVisible());
    EXPECT_EQ(page->caption(2)->text(), QString());
}

TEST_F(SnapshotPageTest, LargerViewThenRestoreViewPutsEverythingBack)
{
    goToSnapshots();
    for (int i = 0; i < 3; ++i)
        clickSlot(i);
    // The panel's parent and the geometry of the panel, slots and captions are recorded so the
    // restored layout can be compared against them.
    const QWidget* panel = page->panel();
    const QWidget* panelParent = panel->parentWidget();
    const QRect panelBefore = panel->geometry();
    std::array<QRect, 3> slotRects, captions;
    for (int i = 0; i < 3; ++i) {
        slotRects[static_cast<std::size_t>(i)] = page->slot(i)->geometry();
        captions[static_cast<std::size_t>(i)] = page->caption(i)->geometry();
    }

    QTest::mouseClick(page->largerViewButton(), Qt::LeftButton);
    EXPECT_TRUE(page->isEnlarged());
    EXPECT_EQ(page->largerViewButton()->text(), QStringLiteral("Restore view"));
    // Enlarging moves the panel out of the page and into the window's container, at y 44 with the
    // full 790 width.
    EXPECT_EQ(panel->parentWidget(), window.container());
    EXPECT_EQ(panel->geometry(), QRect(0, 44, 790, 800));
    EXPECT_FALSE(page->titlePicture()->isVisible());
    EXPECT_EQ(page->buttonBar()->x(), 5);
    for (int i = 0; i < 3; ++i) {
        // Slots sit at y 50, 215 and 380: each 135-row slot is followed by 30 rows that hold the
        // next slot's caption.
        EXPECT_EQ(page->slot(i)->geometry(), QRect(0, 50 + 165 * i, 790, 135)) << i;
        // Each caption ends on the row just above its slot.
        EXPECT_EQ(page->caption(i)->geometry().bottom() + 1, page->slot(i)->y()) << i;
        EXPECT_EQ(page->caption(i)->x(), 7);
        // One snapshot pixel a screen pixel.
        EXPECT_EQ(page->slot(i)->shownPicture(), page->slot(i)->picture()) << i;
    }
    // The enlarged view stays over the window while another page is chosen.
    QTest::mouseClick(window.pageButton(Page::Options), Qt::LeftButton);
    // Choosing another page leaves the enlarged panel visible.
    EXPECT_TRUE(panel->isVisible());

    QTest::mouseClick(page->largerViewButton(), Qt::LeftButton);
    EXPECT_FALSE(page->isEnlarged());
    EXPECT_EQ(page->largerViewButton()->text(), QStringLiteral("Larger view"));
    // Restoring gives the panel back its old parent and geometry, and the slots go back to their
    // scaled 593x101 pictures.
    EXPECT_EQ(panel->parentWidget(), panelParent);
    EXPECT_EQ(panel->geometry(), panelBefore);
    EXPECT_EQ(page->buttonBar()->x(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page->slot(i)->geometry(), slotRects[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(page->caption(i)->geometry(), captions[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(page->slot(i)->shownPicture().size(), QSize(593, 101));
    }
    // The title picture is checked after coming back to the page, since Options was the page shown
    // until now.
    goToSnapshots();
    EXPECT_TRUE(page->titlePicture()->isVisible());
}

TEST_F(SnapshotPageTest, ZOpensTheFretboardOrAfterLargerViewTheSnapshots)
{
    LargerViewWindow* view = parts.largerView;
    // The key goes to the root bar because on the main window 'z' opens the live fretboard
    // picture.
    QWidget* keys = window.findChild<QWidget*>(QStringLiteral("rootBar"));
    bool ran = false;
    QImage shown;
    int top = -1;
    auto record = [&] {
        shown = view->pictureArea()->picture();
        top = view->pictureArea()->y();
    };

    whileLargerViewShown(view, record, &ran);
    QTest::keyClick(keys, 'z');
    ASSERT_TRUE(ran);
    EXPECT_EQ(shown, fretboard->renderer().view());
    // The fretboard picture is placed a quarter of the way down the screen, and the snapshot
    // composite an eighth of the way down.
    EXPECT_EQ(top, screenArea().height() / 4);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(view->pictureArea()->picture().isNull()) << "closing lets go of the picture";

    goToSnapshots();
    clickSlot(2);
    QTest::mouseClick(page->largerViewButton(), Qt::LeftButton);
    ran = false;
    whileLargerViewShown(view, record, &ran);
    // With the panel enlarged, 'z' on the panel shows the stacked snapshots in place of the
    // fretboard.
    QTest::keyClick(page->panel(), 'z');
    ASSERT_TRUE(ran);
    EXPECT_EQ(shown, page->composite(ComposePurpose::Viewing));
    // One filled slot gives 155 rows; three give 3 × 155 = 465, as the save test checks.
    EXPECT_EQ(shown.size(), QSize(790, 155));
    EXPECT_EQ(top, screenArea().height() / 8);
}

TEST_F(SnapshotPageTest, SaveImageWritesTheStackedSnapshots)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString chosen;
    int asked = 0;
    // The injected chooser stands in for the file dialog; it counts the times it is asked and
    // returns the path chosen, where an empty path means cancelled.
    page->setFileChooser([&] {
        ++asked;
        return chosen;
    });
    goToSnapshots();

    // Nothing to save: no dialog, no file.
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    // With no slot filled, saving never asks for a file.
    EXPECT_EQ(asked, 0);

    clickSlot(2);
    chosen = dir.filePath(QStringLiteral("one.jpg"));
    page->saveImage();
    QImageReader one(chosen);
    // The reader detects the format from the file's contents.
    EXPECT_EQ(one.format(), QByteArray("jpeg"));
    EXPECT_EQ(one.size(), QSize(790, 155));

    clickSlot(0);
    clickSlot(1);
    chosen = dir.filePath(QStringLiteral("three.jpg"));
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    EXPECT_EQ(QImageReader(chosen).size(), QSize(790, 465));

    // Cancelled: nothing happens.
    chosen.clear();
    page->saveImage();
    // Three asks: one.jpg, three.jpg and the cancelled save.
    EXPECT_EQ(asked, 3);
    // The cancelled save leaves only the two files written before.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(SnapshotPageTest, AnUnwritablePathGivesAMessageAndNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder that is really a file: no one can write below it, not even root.
    const QString folder = dir.filePath(QStringLiteral("plain"));
    // An empty regular file is created where the target's parent folder should be.
    QFile plain(folder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    page->setFileChooser([&] { return QDir(folder).filePath(QStringLiteral("shot.jpg")); });
    goToSnapshots();
    clickSlot(0);
    page->saveImage();
    // The failure message is found by its object name among the page's children.
    QMessageBox* message = page->findChild<QMessageBox*>(QStringLiteral("pictureSaveFailure"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(QStringLiteral("shot.jpg")));
    // The listing includes hidden entries, so no partial or temporary file may be left next to
    // "plain".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("plain")});
    // After the message is accepted, filling another slot shows that the page still works.
    message->accept();
    // The window goes on.
    clickSlot(1);
    EXPECT_TRUE(page->slot(1)->filled());
}

// "Save fretboard image" saves the fretboard picture alone, also while the keyboard strip is shown; a
// target that is not a regular file is refused with a message and stays what it was.
TEST_F(SnapshotPageTest, ASnapshotOfAViewAtTwiceTheRatioFillsItsSlot)
{
    goToSnapshots();
    // Rendering at ratio 2 doubles the 790x160 view to 1580x320.
    const QImage twice = fretboard->pictureAt(2, false);
    ASSERT_EQ(twice.size(), QSize(1580, 320));
    page->slot(0)->setPicture(takeSnapshot(twice));
    EXPECT_TRUE(page->slot(0)->filled());
    // The snapshot keeps the picture's scale: the 135-row band becomes 270 rows.
    EXPECT_EQ(page->slot(0)->picture().size(), QSize(1580, 270));
    EXPECT_EQ(page->slot(0)->shownPicture().size(), QSize(593, 101)) << "fitted to the slot at the screen's ratio";
}

TEST_F(SnapshotPageTest, SaveFretboardImageAtTwiceTheSizeDrawsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The copy is kept to show later that saving at twice the size leaves the window's view
    // unchanged.
    const QImage view = fretboard->renderer().view().copy();
    const QString path = dir.filePath(QStringLiteral("board@2x.png"));
    saveFretboardImage(
        &window, *fretboard, preferences, [&] { return path; }, 2);
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(1580, 320));
    // Both images are converted to RGB32 so that a format difference from loading the PNG doesn't
    // fail the pixel comparison.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              fretboard->pictureAt(2, false).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(fretboard->renderer().view(), view) << "the window's view stays as it was";
}

TEST_F(SnapshotPageTest, SaveFretboardImageWritesTheFretboardAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The keyboard strip must be shown for this test to prove that it is left out of the saved
    // image.
    ASSERT_TRUE(window.keyboardStripShown());
    const QString path = dir.filePath(QStringLiteral("board.png"));
    saveFretboardImage(&window, *fretboard, preferences, [&] { return path; });
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(790, 160));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              fretboard->renderer().view().convertToFormat(QImage::Format_RGB32));

    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    // A named pipe is a target that is not a regular file; opening one for writing would block
    // until a reader appears.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    saveFretboardImage(&window, *fretboard, preferences, [&] { return fifo; });
    auto* message = window.findChild<QMessageBox*>(QStringLiteral("pictureSaveFailure"));
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().contains(QStringLiteral("not a regular file"))) << message->text().toStdString();
    message->accept();
    // stat confirms the pipe is still a FIFO, so the failed save didn't replace it.
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

} // namespace
} // namespace fretlore
