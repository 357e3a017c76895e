// Find Chord and Find Scale driven as a user drives them, in the assembled main window: the page
// buttons, clicks on the fretboard, the root buttons, the keys and a change of fretboard type,
// checked on the root lists, the result grids and the drawing state.

#include "app/assemble.h"
#include "app/main_window.h"
#include "app/picture_button.h"
#include "app/preferences.h"
#include "finders/chord_finder.h"
#include "finders/qt/finder_page.h"
#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"
#include "widgets/string_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace fretlore {
namespace {

class FinderPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parts = assemble(window, preferences);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        page = window.findChild<FinderPage*>();
        ASSERT_NE(page, nullptr);
    }

    void TearDown() override { delete parts.fretboard; }

    const DrawingState& state() const { return window.state(); }

    void pressButton(const char* name)
    {
        auto* button = window.findChild<PictureButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void click(int slot, int fret)
    {
        QWidget* view = parts.fretboard->view();
        const GeometryRecord& r = state().fretboard.geometry.at(slot, fret);
        const QPoint at((r.hitLeft + r.hitRight) / 2, (r.hitTop + r.hitBottom) / 2 + kViewOffset);
        QTest::mouseMove(view, at);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Keys reach the window's key table from whichever control has them.
    void key(char c) { QTest::keyClick(window.findChild<QWidget*>(QStringLiteral("rootBar")), c); }

    // The lists that hold a name, by string number.
    std::map<int, QString> lists()
    {
        std::map<int, QString> shown;
        for (int string = 1; string <= 7; ++string)
            if (!page->rootList(string)->toPlainText().isEmpty())
                shown[string] = page->rootList(string)->toPlainText();
        return shown;
    }

    // The names under a root column of the result grids, by column index 0 (C) to 11 (B).
    QStringList column(int index)
    {
        StringGrid* grid = index < 6 ? page->upperGrid() : page->lowerGrid();
        QStringList names;
        for (int row = 1; row < 6; ++row)
            if (!grid->cell(index % 6, row).isEmpty())
                names << grid->cell(index % 6, row);
        return names;
    }

    Preferences preferences;
    MainWindow window;
    Parts parts;
    FinderPage* page = nullptr;
};

using Lists = std::map<int, QString>;

TEST_F(FinderPageTest, ClicksSetMoveAndClearAString)
{
    pressButton("findChordPageButton");
    EXPECT_EQ(page->title()->text(), "Chord Finder");
    EXPECT_EQ(page->hint()->text(), "draw some chord and see its name for different strings as root");
    EXPECT_FALSE(page->upperGrid()->isVisible());
    EXPECT_TRUE(page->rootList(5)->isVisible());
    EXPECT_EQ(page->rootListCaption(7)->text(), "Root on 7th string");
    EXPECT_EQ(page->rootListCaption(1)->text(), "Root on 1st string");

    // C major, open, from the 5th string up.
    click(5, 3);
    click(4, 2);
    click(3, 0);
    click(2, 1);
    click(1, 0);
    EXPECT_EQ(lists(), (Lists{{5, "Cmaj"}, {2, "Cmaj"}}));

    // The set fret again removes the note; another fret moves it.
    click(5, 3);
    EXPECT_EQ(state().finder.finderFrets[4], -1);
    EXPECT_EQ(lists(), (Lists{{2, "Cmaj"}}));
    click(5, 0);
    EXPECT_EQ(state().finder.finderFrets[4], 0);
    click(5, 3);
    EXPECT_EQ(lists(), (Lists{{5, "Cmaj"}, {2, "Cmaj"}}));

    // D, A, D, F.
    key('c');
    EXPECT_EQ(lists(), Lists{});
    click(4, 0);
    click(3, 2);
    click(2, 3);
    click(1, 1);
    EXPECT_EQ(lists(), (Lists{{4, "Dm"}, {2, "Dm"}, {1, "Fadd6 (no5th)"}}));
}

TEST_F(FinderPageTest, ATuningChangeNamesTheSameFretsAfresh)
{
    pressButton("findChordPageButton");
    const auto playOpenLowStrings = [this] {
        click(6, 0);
        click(5, 0);
        click(4, 0);
        click(3, 2);
    };
    playOpenLowStrings();
    const Lists standard = lists();
    parts.fretboard->selectTuning(16); // Drop D: the low string sounds D
    const Lists dropped = lists();
    EXPECT_NE(dropped, standard);
    // The same as clicking the frets afresh under the new tuning.
    key('c');
    playOpenLowStrings();
    EXPECT_EQ(lists(), dropped);
}

TEST_F(FinderPageTest, ARootButtonRelabelsTheDotsButNotTheLists)
{
    pressButton("findChordPageButton");
    click(5, 3);
    click(4, 2);
    click(3, 0);
    const Lists before = lists();
    EXPECT_EQ(before, (Lists{{5, "Cmaj"}}));
    EXPECT_EQ(state().display.degreeLabels.at(1), (DegreeNote{"3", "E"}));

    pressButton("rootButtonA");
    EXPECT_EQ(lists(), before);
    // Measured from A: C is the b3, E the 5.
    EXPECT_EQ(state().display.degreeLabels.at(1), (DegreeNote{"b3", "C"}));
    EXPECT_EQ(state().display.degreeLabels.at(2), (DegreeNote{"5", "E"}));
    EXPECT_EQ(state().display.mode, DisplayMode::FinderChord);
    EXPECT_EQ(displayItemText(state().display), "x,x,3,2,0,x,x,");
}

TEST_F(FinderPageTest, AFourStringBassFillsTheFirstFourLists)
{
    pressButton("findChordPageButton");
    click(5, 3);
    parts.fretboard->chooseFretboardType(6);
    EXPECT_EQ(lists(), Lists{}) << "a new fretboard leaves no fret set";
    EXPECT_EQ(state().finder.finderFrets, (FinderFrets{-1, -1, -1, -1, -1, -1, -1}));

    // G on the E string, D on the A string, B on the G string: G major.
    click(6, 3);
    click(5, 5);
    click(3, 4);
    EXPECT_EQ(lists(), (Lists{{4, "Gmaj"}}));
    click(4, 5); // G on the D string
    EXPECT_EQ(lists(), (Lists{{4, "Gmaj"}, {2, "Gmaj"}}));
}

TEST_F(FinderPageTest, FindScaleNamesThePicksUnderTheirRoots)
{
    pressButton("findScalePageButton");
    EXPECT_EQ(page->title()->text(), "Scale Finder");
    EXPECT_TRUE(page->upperGrid()->isVisible());
    EXPECT_TRUE(page->autoFillBox()->isVisible());
    EXPECT_FALSE(page->rootList(1)->isVisible());
    EXPECT_EQ(page->upperGrid()->cell(1, 0), "#C bD");
    EXPECT_EQ(page->lowerGrid()->cell(0, 0), "#F bG");

    // C major on the A, D and G strings, and a second C on the B string that counts once.
    for (const auto& [slot, fret] :
         std::vector<std::pair<int, int>>{{5, 3}, {4, 0}, {4, 2}, {4, 3}, {3, 0}, {3, 2}, {2, 0}, {2, 1}})
        click(slot, fret);
    EXPECT_EQ(state().finder.pickedNotes, (TextList{"A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_EQ(column(0), QStringList{"Major (Ionian)"});
    EXPECT_EQ(column(2), QStringList{"Dorian"});
    EXPECT_EQ(column(9), (QStringList{"Aeolian (Natural minor)", "Ethiopian"}));
    EXPECT_EQ(column(11), QStringList{"Locrian"});
    EXPECT_EQ(column(1), QStringList{});

    // A root button relabels the picks; the grids stay.
    pressButton("rootButtonD");
    EXPECT_EQ(state().display.degreeLabels.at(1), (DegreeNote{"2", "E"}));
    EXPECT_EQ(column(2), QStringList{"Dorian"});

    // Find Chord hides the grids and keeps the picks; back on Find Scale they are named again.
    pressButton("findChordPageButton");
    EXPECT_FALSE(page->upperGrid()->isVisible());
    EXPECT_EQ(state().finder.pickedNotes.size(), 7u);
    pressButton("findScalePageButton");
    EXPECT_EQ(column(4), QStringList{"Phrygian"});

    key('c');
    EXPECT_TRUE(state().finder.pickedNotes.empty());
    EXPECT_EQ(column(0), QStringList{});
    EXPECT_EQ(page->upperGrid()->cell(0, 0), "C");
}

// Whether any pixel of the widget's picture is pure enough red to be the hovered text.
bool showsRed(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}

// "clear fretboard" does with a click what the "c" key does, and is red while the pointer is on it.
TEST_F(FinderPageTest, TheClearFretboardLinkClearsBothFinders)
{
    pressButton("findChordPageButton");
    QLabel* link = page->clearLink();
    ASSERT_TRUE(link->isVisible());
    EXPECT_EQ(link->text(), "clear fretboard");
    EXPECT_FALSE(showsRed(link));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(link, &enter);
    EXPECT_TRUE(showsRed(link));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(showsRed(link));

    for (const auto& [slot, fret] : std::vector<std::pair<int, int>>{{5, 3}, {4, 2}, {3, 0}, {2, 1}, {1, 0}})
        click(slot, fret);
    ASSERT_FALSE(lists().empty());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(lists(), Lists{});
    for (int fret : state().finder.finderFrets)
        EXPECT_EQ(fret, -1);

    pressButton("findScalePageButton");
    ASSERT_TRUE(link->isVisible());
    click(5, 3);
    click(4, 2);
    ASSERT_FALSE(state().finder.pickedNotes.empty());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_TRUE(state().finder.pickedNotes.empty());
    EXPECT_EQ(column(0), QStringList{});
}

TEST_F(FinderPageTest, ANewFretboardEmptiesFindScale)
{
    pressButton("findScalePageButton");
    page->autoFillBox()->click();
    ASSERT_TRUE(state().finder.autoFillNotes);
    click(5, 3);
    click(4, 2);
    ASSERT_EQ(displayItemText(state().display), "C,E");

    parts.fretboard->chooseFretboardType(6);
    EXPECT_TRUE(state().finder.pickedNotes.empty());
    EXPECT_EQ(displayItemText(state().display), "");
    EXPECT_EQ(page->upperGrid()->cell(0, 0), "C");
    EXPECT_EQ(column(0), QStringList{});
    for (int key = 0; key < kKeyCount; ++key)
        EXPECT_FALSE(state().display.pressedKeys[static_cast<std::size_t>(key)]) << "auto fill of the old picks, key " << key;
}

TEST_F(FinderPageTest, TheKeySCopiesTheShownVoicing)
{
    // The Chords page opens on C maj, open voicing x 3 2 0 1 0.
    ASSERT_EQ(window.page(), Page::Chords);
    key('s');
    EXPECT_EQ(window.page(), Page::FindChord);
    EXPECT_EQ(state().finder.finderFrets, (FinderFrets{0, 1, 0, 2, 3, -1, -1}));
    EXPECT_EQ(lists(), (Lists{{5, "Cmaj"}, {2, "Cmaj"}}));
    EXPECT_EQ(state().display.mode, DisplayMode::FinderChord);
}

} // namespace
} // namespace fretlore
