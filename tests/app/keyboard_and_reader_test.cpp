// The window for a player without a mouse, or with a screen reader, and notes named as the player
// writes them.

#include "app/assemble.h"
#include "app/main_window.h"
#include "app/pages/own_tuning_dialog.h"
#include "app/picture_button.h"
#include "app/preferences.h"
#include "chords/qt/chord_page.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/fretboard_view.h"
#include "practice/qt/practice_window.h"
#include "widgets/family_accordion.h"
#include "widgets/page_style.h"
#include "widgets/string_grid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace fretlore {
namespace {

class KeyboardWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        parts = assemble(window, preferences);
        fretboard.reset(parts.fretboard);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Tab until the widget has the focus; false when a whole round does not reach it.
    bool tabTo(QWidget* target)
    {
        for (int i = 0; i < 200 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }
    void key(Qt::Key k, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), k);
    }

    Preferences preferences;
    MainWindow window;
    Parts parts;
    // The controller goes before the widgets it draws on, whatever way the test ends.
    std::unique_ptr<FretboardController> fretboard;
};

TEST_F(KeyboardWindow, AWholeTaskWithTheKeysAlone)
{
    // A chord type from the accordion: down to its family, open it, down to the member, Enter.
    auto* chords = window.findChild<FamilyAccordion*>(QStringLiteral("chordFamilies"));
    ASSERT_NE(chords, nullptr);
    ASSERT_TRUE(tabTo(chords));
    QLabel* m7 = chords->findMember(QStringLiteral("m7"));
    ASSERT_NE(m7, nullptr);
    const int family = chords->familyOf(m7);
    key(Qt::Key_Home);
    for (int i = 0; i < 80 && chords->keyboardLabel() != chords->headerLabel(family); ++i)
        key(Qt::Key_Down);
    if (!chords->isExpanded(family))
        key(Qt::Key_Return);
    for (int i = 0; i < 80 && chords->keyboardLabel() != m7; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(chords->currentLabel(), m7);
    EXPECT_TRUE(chords->accessibleDescription().startsWith(QStringLiteral("m7"))) << chords->accessibleDescription().toStdString();

    // The root D from its button.
    ASSERT_TRUE(tabTo(window.rootButton(3)));
    key(Qt::Key_Space);
    EXPECT_EQ(window.state().currentRoot, "D");

    // The next voicing in the grid.
    auto* grid = window.findChild<StringGrid*>(QStringLiteral("positionGrid"));
    ASSERT_TRUE(tabTo(grid));
    const std::string first = displayItemText(window.state().display);
    key(Qt::Key_Down);
    if (displayItemText(window.state().display) == first)
        key(Qt::Key_Left); // the last voicing of its column: the other column
    EXPECT_NE(displayItemText(window.state().display), first);
    EXPECT_TRUE(grid->accessibleDescription().startsWith(QStringLiteral("row "))) << grid->accessibleDescription().toStdString();

    // Find Chord, and three frets set on the neck with the cursor.
    ASSERT_TRUE(tabTo(window.pageButton(Page::FindChord)));
    key(Qt::Key_Space);
    ASSERT_EQ(window.page(), Page::FindChord);
    auto* neck = window.findChild<FretboardView*>(QStringLiteral("fretboardView"));
    ASSERT_TRUE(tabTo(neck));
    key(Qt::Key_Right); // the cursor appears at the lowest fret of a middle string
    ASSERT_TRUE(neck->cursor());
    key(Qt::Key_Right, 2);
    key(Qt::Key_Return);
    key(Qt::Key_Up);
    key(Qt::Key_Space);
    key(Qt::Key_Down, 2);
    key(Qt::Key_Left);
    key(Qt::Key_Return);
    const auto& frets = window.state().finder.finderFrets;
    EXPECT_EQ(std::count_if(frets.begin(), frets.end(), [](int fret) { return fret >= 0; }), 3);
    EXPECT_TRUE(neck->accessibleName().contains(QStringLiteral("fret 1"))) << neck->accessibleName().toStdString();
    EXPECT_TRUE(neck->accessibleDescription().startsWith(QStringLiteral("frets set")))
        << neck->accessibleDescription().toStdString();

    // Escape puts the cursor away; Enter plays again.
    int played = 0;
    QObject::connect(window.playButton(), &QAbstractButton::clicked, [&played] { ++played; });
    key(Qt::Key_Escape);
    EXPECT_FALSE(neck->cursor());
    key(Qt::Key_Return);
    EXPECT_EQ(played, 1);
}

TEST_F(KeyboardWindow, TheNeckSaysThePlaceUnderItsCursor)
{
    auto* neck = window.findChild<FretboardView*>(QStringLiteral("fretboardView"));
    ASSERT_TRUE(tabTo(neck));
    key(Qt::Key_Home); // C maj, x 3 2 0 1 0: the A string's 3rd fret is its root
    const Cell start = *neck->cursor();
    const int aString = window.state().fretboard.firstSlot + 4;
    key(start.slot < aString ? Qt::Key_Down : Qt::Key_Up, std::abs(aString - start.slot));
    key(Qt::Key_Right, 3);
    EXPECT_EQ(neck->accessibleName(), QStringLiteral("string 5, fret 3, C, root, in the chord"));
    EXPECT_EQ(neck->accessibleDescription(), QStringLiteral("chord x 3 2 0 1 0"));
}

TEST_F(KeyboardWindow, TheNamingChosenIsKeptAndFollowedByTheMarkersAndThePracticeWindow)
{
    window.selectPage(Page::Options);
    auto* names = window.findChild<QComboBox*>(QStringLiteral("noteNamesBox"));
    ASSERT_NE(names, nullptr);
    FretboardRenderer& renderer = fretboard->renderer();
    fretboard->options().setDotStyle(DotStyle::Notes);
    renderer.buildMarker("#F", false);
    const QImage programMarker = renderer.marker().copy();
    names->setCurrentIndex(3);
    EXPECT_EQ(window.state().display.naming, NoteNaming::German);
    EXPECT_EQ(preferences.text(QStringLiteral("notes.names")), QStringLiteral("german"));
    renderer.buildMarker("#F", false);
    EXPECT_NE(renderer.marker(), programMarker) << "the marker reads Fis now";

    // The practice window writes its notes so too.
    PracticeWindow* practice = parts.practice();
    EXPECT_EQ(practice->spelled(Note::fromName("bB")), QStringLiteral("B"));
    practice->close();

    // And the next start comes back with it.
    MainWindow again;
    const std::unique_ptr<FretboardController> second(assemble(again, preferences).fretboard);
    EXPECT_EQ(again.state().display.naming, NoteNaming::German);
}

// The text colours the window uses, on their grounds, measured where they are drawn: printed as a
// table, and every one readable under the high-contrast choice.
TEST_F(KeyboardWindow, TheHighContrastChoiceLiftsEveryTextToAReadableContrast)
{
    struct Pair {
        QRgb text;
        QRgb ground;
        bool operator<(const Pair& o) const { return std::tie(text, ground) < std::tie(o.text, o.ground); }
        bool operator==(const Pair& o) const { return text == o.text && ground == o.ground; }
    };
    const auto measure = [this](std::map<Pair, QString>& pairs) {
        for (const Page page : {Page::Chords, Page::Arpeggios, Page::Scales, Page::ScaleToChords, Page::FindChord,
                                Page::FindScale, Page::ThreeInARow, Page::Options}) {
            window.selectPage(page);
            for (QWidget* w : window.findChildren<QWidget*>()) {
                auto* label = qobject_cast<QLabel*>(w);
                auto* button = qobject_cast<QAbstractButton*>(w);
                const QString text = label ? label->text() : button ? button->text() : QString();
                if (text.trimmed().isEmpty() || !w->isVisible() || qobject_cast<PictureButton*>(w))
                    continue;
                pairs.emplace(Pair{w->palette().color(QPalette::WindowText).rgb(), style::textGround(w).rgb()},
                              w->objectName().isEmpty() ? text.left(24) : w->objectName());
            }
        }
    };
    std::map<Pair, QString> before;
    measure(before);
    for (const auto& [pair, example] : before)
        std::cout << "contrast " << QColor(pair.text).name().toStdString() << " on "
                  << QColor(pair.ground).name().toStdString() << ": "
                  << style::contrastRatio(QColor(pair.text), QColor(pair.ground)) << " (" << example.toStdString()
                  << ")\n";

    window.selectPage(Page::Options);
    window.findChild<QCheckBox*>(QStringLiteral("highContrastBox"))->setChecked(true);
    EXPECT_EQ(preferences.text(QStringLiteral("look.high-contrast")), QStringLiteral("1"));
    std::map<Pair, QString> lifted;
    measure(lifted);
    for (const auto& [pair, example] : lifted)
        EXPECT_GE(style::contrastRatio(QColor(pair.text), QColor(pair.ground)), style::kLeastTextContrast)
            << example.toStdString();

    window.selectPage(Page::Options);
    window.findChild<QCheckBox*>(QStringLiteral("highContrastBox"))->setChecked(false);
    std::map<Pair, QString> again;
    measure(again);
    std::set<Pair> first, last;
    for (const auto& entry : before)
        first.insert(entry.first);
    for (const auto& entry : again)
        last.insert(entry.first);
    EXPECT_TRUE(first == last) << "turned off, every text has its own colour back";
}

TEST(Contrast, RatiosOfKnownPairs)
{
    EXPECT_NEAR(style::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(style::contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(style::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(style::contrastRatio(Qt::red, QColor(0x31, 0x31, 0x31)), style::contrastRatio(QColor(0x31, 0x31, 0x31), Qt::red), 1e-12);
}

// Every control that Tab reaches, in the main window, the practice window and the dialogs, tells a
// screen reader what it is.
void expectNamedAndReachable(QWidget* top, std::set<QString>& unnamed)
{
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled())
            continue;
        // Parts of Qt's own composite controls (a spin box's line edit) are named by their control.
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(face, nullptr) << w->objectName().toStdString();
        EXPECT_NE(face->role(), QAccessible::NoRole) << w->objectName().toStdString();
        if (face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.insert(QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() +
                           QLatin1Char(' ') + w->accessibleName());
    }
}

TEST_F(KeyboardWindow, EveryControlTabReachesHasANameAndARole)
{
    std::set<QString> unnamed;
    for (const Page page : {Page::Chords, Page::ChordsPlus, Page::Arpeggios, Page::Scales, Page::ScaleToChords,
                            Page::FindChord, Page::FindScale, Page::ThreeInARow, Page::Options}) {
        window.selectPage(page);
        expectNamedAndReachable(&window, unnamed);
    }
    PracticeWindow* practice = parts.practice();
    expectNamedAndReachable(practice, unnamed);
    practice->close();
    for (QDialog* dialog : window.findChildren<QDialog*>())
        expectNamedAndReachable(dialog, unnamed);
    OwnTuningDialog tuning(window.state().model.tuning(), QStringLiteral("Open D"));
    expectNamedAndReachable(&tuning, unnamed);
    QStringList list(unnamed.begin(), unnamed.end());
    EXPECT_TRUE(unnamed.empty()) << list.join(QStringLiteral("; ")).toStdString();
}

} // namespace
} // namespace fretlore
