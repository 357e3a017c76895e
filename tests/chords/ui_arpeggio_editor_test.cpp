// The Arpeggios page and its note editor driven as a user drives them, in the assembled main
// window: chord type labels, presses in the editor grid, the reset link and the root buttons,
// checked on the captions, the formula panel, the drawn notes and the grid's pixels.

#include "app/assemble.h"
#include "app/main_window.h"
#include "app/picture_button.h"
#include "app/preferences.h"
#include "chords/qt/arpeggio_editor.h"
#include "chords/qt/chord_page.h"
#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"
#include "widgets/family_accordion.h"
#include "widgets/formula_panel.h"
#include "widgets/string_grid.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

// Column indices of the editor grid: flat, sharp and the degree caption, plus column 2, which is
// none of these and changes no tone.
constexpr int kFlat = ArpeggioEditor::kFlatColumn;
constexpr int kSharp = ArpeggioEditor::kSharpColumn;
constexpr int kEmpty = 2;
constexpr int kCaption = ArpeggioEditor::kDegreeColumn;

// Each test starts from a freshly assembled main window switched to the Arpeggios page, where C
// major is loaded.
class ArpeggioEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parts = assemble(window, preferences);
        window.show();
        // Clicks and grabs depend on laid-out, painted widgets, so the window must be exposed
        // before any test acts on it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        page = window.findChild<ChordPage*>();
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(window.findChild<PictureButton*>(QStringLiteral("arpeggiosPageButton")), Qt::LeftButton);
        ASSERT_EQ(window.page(), Page::Arpeggios);
    }

    // Only the fretboard part is deleted by hand; the window and preferences are members and go
    // with the fixture.
    void TearDown() override { delete parts.fretboard; }

    const DrawingState& state() const { return window.state(); }
    ArpeggioEditor* editor() { return page->arpeggioEditor(); }
    QString caption() { return page->chordNameLabel()->text(); }
    QLabel* link() { return editor()->resetLink(); }

    // Finds a chord type label in the accordion by its suffix text.
    QLabel* chordLabel(const char* suffix)
    {
        QLabel* label = page->accordion()->findMember(QString::fromLatin1(suffix));
        EXPECT_NE(label, nullptr) << suffix;
        return label;
    }
    void choose(const char* suffix)
    {
        QLabel* label = chordLabel(suffix);
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    }
    void doubleClick(const char* suffix)
    {
        // A single click goes first, as with a real double-click, so the label is chosen before
        // the double-click arrives.
        QLabel* label = chordLabel(suffix);
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
        QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    }

    // A press on the editor grid: degree row 1..7.
    void press(int column, int degree, Qt::MouseButton button = Qt::LeftButton)
    {
        // cellRect takes a zero-based row, hence degree - 1, and its result is dereferenced, so
        // column and degree must name a real cell.
        const QPoint at = editor()->grid()->cellRect(column, degree - 1)->center();
        QTest::mouseClick(editor()->grid(), button, Qt::NoModifier, at);
    }

    // The colour of a cell's band as drawn.
    QRgb cellColour(int column, int degree)
    {
        // Samples one pixel just inside the right edge, 16 pixels below the top, of a fresh grab,
        // with alpha masked off so results compare as plain RGB; 0 is a black band.
        const QImage shot = editor()->grid()->grab().toImage();
        const QRect cell = *editor()->grid()->cellRect(column, degree - 1);
        return shot.pixel(cell.right() - 1, cell.top() + 16) & 0xffffff;
    }

    Preferences preferences;
    MainWindow window;
    Parts parts;
    ChordPage* page = nullptr;
};

TEST_F(ArpeggioEditorTest, TheEditorShowsOnArpeggiosOnly)
{
    EXPECT_TRUE(editor()->isVisible());
    // Grid rows are zero-based here, unlike press: row 3 holds the fourth degree.
    EXPECT_EQ(editor()->grid()->cell(kCaption, 3), "4th/11th");
    EXPECT_EQ(editor()->grid()->cell(kFlat, 0), "b");
    EXPECT_EQ(caption(), "C maj");
    EXPECT_FALSE(link()->isVisible());
    EXPECT_EQ(state().display.mode, DisplayMode::Arpeggios);
    EXPECT_EQ(displayItemText(state().display), "C,E,G");

    QTest::mouseClick(window.findChild<PictureButton*>(QStringLiteral("chordsPageButton")), Qt::LeftButton);
    EXPECT_FALSE(editor()->isVisible());
}

TEST_F(ArpeggioEditorTest, FlatSharpAndCaptionPresses)
{
    // A present degree draws 0x606060 in the caption column and an absent one black; a pressed
    // flat or sharp draws 0x7f0303.
    EXPECT_EQ(cellColour(kCaption, 3), 0x606060u) << "the 3rd is present";
    EXPECT_EQ(cellColour(kCaption, 4), 0u);

    press(kFlat, 3);
    EXPECT_EQ(cellColour(kFlat, 3), 0x7f0303u);
    EXPECT_EQ(caption(), "C m");
    EXPECT_EQ(displayItemText(state().display), "C,bE,G");
    EXPECT_TRUE(link()->isVisible());
    EXPECT_EQ(link()->text(), "reset to C maj");

    // Sharp clears flat; any mouse button presses.
    press(kSharp, 3, Qt::RightButton);
    // chord().row takes the degree number itself, unlike the grid's zero-based rows.
    EXPECT_EQ(editor()->chord().row(3), (DegreeFlags{true, false, true}));
    EXPECT_EQ(cellColour(kFlat, 3), 0u);
    EXPECT_EQ(cellColour(kSharp, 3), 0x7f0303u);
    EXPECT_EQ(caption(), "C add4 (no3rd)") << "#3 is written as 4";
    // A second sharp press clears it, the tones match C maj again and the reset link hides.
    press(kSharp, 3);
    EXPECT_EQ(caption(), "C maj");
    EXPECT_FALSE(link()->isVisible());

    // The 7th in and out.
    press(kCaption, 7);
    EXPECT_EQ(caption(), "C maj7");
    EXPECT_EQ(page->formulaPanel()->cell(0, 1), "1,3,5,7");
    press(kCaption, 7);
    EXPECT_EQ(caption(), "C maj");

    // The empty column changes nothing, but names again.
    const EditedChord before = editor()->chord();
    // The fretboard is given other notes first, so seeing C,E,G again shows the press redrew the
    // display though the chord is unchanged.
    parts.fretboard->recordDisplay(state().display.mode, parseNoteList("D,F"));
    press(kEmpty, 5);
    EXPECT_EQ(editor()->chord(), before);
    EXPECT_EQ(displayItemText(state().display), "C,E,G");
}

TEST_F(ArpeggioEditorTest, ResetLinkAndNamesWithoutTones)
{
    // Dropping the 5th leaves only C and E, which no chord name fits.
    press(kCaption, 5);
    EXPECT_EQ(caption(), "no chord");
    EXPECT_TRUE(link()->isVisible());
    EXPECT_EQ(link()->text(), "reset to C maj");
    // Names with "no" show the edited formula in the panel.
    EXPECT_EQ(page->formulaPanel()->cell(0, 1), "1,3");
    EXPECT_EQ(page->formulaPanel()->cell(0, 7), "C,E");

    // Dropping the 3rd and adding the 4th leaves C and F, and the name is built on F rather than
    // on C.
    press(kCaption, 3);
    press(kCaption, 4);
    EXPECT_EQ(caption(), "F 5") << "named on the other note";

    QTest::mouseClick(link(), Qt::LeftButton);
    // Reset restores the loaded type's formula, which keeps a trailing comma.
    EXPECT_EQ(editor()->chord().formula(), "1,3,5,");
    EXPECT_EQ(caption(), "C maj");
    EXPECT_FALSE(link()->isVisible());

    // With root, 3rd and 5th all removed no note remains, so the fretboard shows nothing while the
    // link stays.
    for (int degree : {1, 3, 5})
        press(kCaption, degree);
    EXPECT_EQ(caption(), "no chord");
    EXPECT_EQ(displayItemText(state().display), "");
    EXPECT_TRUE(link()->isVisible());
}

TEST_F(ArpeggioEditorTest, ChordLabelsKeepOrDiscardTheEdits)
{
    choose("maj7");
    press(kCaption, 5);
    EXPECT_EQ(caption(), "C maj7 (no5th)");
    EXPECT_EQ(page->formulaPanel()->cell(0, 3), "1,5,12");

    // The same label again keeps the edits; so does a new root.
    choose("maj7");
    EXPECT_EQ(caption(), "C maj7 (no5th)");
    QTest::mouseClick(window.findChild<PictureButton*>(QStringLiteral("rootButtonD")), Qt::LeftButton);
    EXPECT_EQ(caption(), "D maj7 (no5th)");
    EXPECT_EQ(link()->text(), "reset to D maj7");
    // The edit moves with the root: D maj7 without its 5th is D, #F and #C.
    EXPECT_EQ(displayItemText(state().display), "D,#F,#C");

    // A double-click discards them.
    doubleClick("maj7");
    EXPECT_EQ(caption(), "D maj7");
    EXPECT_FALSE(link()->isVisible());

    // Another label loads its own tones.
    press(kCaption, 5);
    // A pending edit doesn't carry over to a different label; m7 loads its full formula.
    choose("m7");
    EXPECT_EQ(caption(), "D m7");
    EXPECT_EQ(editor()->chord().formula(), "1,b3,5,b7,");
}

TEST_F(ArpeggioEditorTest, TypesNamedFirstByAnotherEntry)
{
    choose("sus4");
    // sus4 shares its tones with an entry the catalogue names first, so the caption shows that
    // name while the link, visible with no edit made, still offers sus4.
    EXPECT_EQ(caption(), "C add4 (no3rd)");
    EXPECT_EQ(link()->text(), "reset to C sus4");
    EXPECT_TRUE(link()->isVisible());
    EXPECT_EQ(displayItemText(state().display), "C,F,G");

    choose("add9");
    // The 2nd degree is set, and as with sus4 the caption and the formula panel follow add2 while
    // the link keeps add9.
    EXPECT_EQ(editor()->chord().row(2).present, true);
    EXPECT_EQ(caption(), "C add2");
    EXPECT_EQ(link()->text(), "reset to C add9");
    EXPECT_EQ(page->formulaPanel()->cell(0, 1), "1,2,3,5") << "the catalogue formula of add2";
}

} // namespace
} // namespace fretlore
