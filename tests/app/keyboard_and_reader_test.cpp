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
#include "widgets/gauge_bar.h"
#include "widgets/page_style.h"
#include "widgets/string_grid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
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

void saveShot(QWidget* widget, const char* name)
{
    const QString folder = qEnvironmentVariable("FRETLORE_SHOT_DIR");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

// The root buttons write their notes in the naming chosen, and in the program's exactly as before.
TEST_F(KeyboardWindow, TheRootButtonsFollowTheNaming)
{
    window.selectPage(Page::Options);
    auto* names = window.findChild<QComboBox*>(QStringLiteral("noteNamesBox"));
    PictureButton* cSharp = window.rootButton(2);
    const QImage program = cSharp->grab().toImage();
    EXPECT_EQ(cSharp->accessibleName(), QStringLiteral("Root #C bD"));
    struct Case {
        NoteNaming naming;
        QString name;
    };
    for (const Case& c : {Case{NoteNaming::Letter, QStringLiteral("Root C# Db")},
                          Case{NoteNaming::German, QStringLiteral("Root Cis Des")},
                          Case{NoteNaming::Solfege, QStringLiteral("Root Do# Reb")}}) {
        names->setCurrentIndex(static_cast<int>(c.naming));
        EXPECT_EQ(cSharp->accessibleName(), c.name);
        EXPECT_NE(cSharp->grab().toImage(), program) << c.name.toStdString();
        if (c.naming == NoteNaming::Letter) {
            window.selectPage(Page::Chords);
            saveShot(&window, "letter-first-names.png");
            window.selectPage(Page::Options);
        }
    }
    EXPECT_EQ(window.rootButton(11)->accessibleName(), QStringLiteral("Root La# Sib"));
    names->setCurrentIndex(static_cast<int>(NoteNaming::Program));
    EXPECT_EQ(cSharp->grab().toImage(), program);
    EXPECT_EQ(cSharp->accessibleName(), QStringLiteral("Root #C bD"));
}

// The text colour pairs of the window and the practice window, measured where they are drawn: a
// label's or a check box's text on the nearest ground filled behind it, a push button's on its own
// face, and the accordions' labels while the pointer is on them too.
struct TextPair {
    QRgb text;
    QRgb ground;
    bool operator<(const TextPair& o) const { return std::tie(text, ground) < std::tie(o.text, o.ground); }
    bool operator==(const TextPair& o) const { return text == o.text && ground == o.ground; }
};
using TextPairs = std::map<TextPair, QString>;

void measureTexts(QWidget* top, TextPairs& pairs)
{
    const auto add = [&pairs](QWidget* w, const QString& text) {
        const bool face = qobject_cast<QPushButton*>(w) != nullptr;
        const QPalette& palette = w->palette();
        const TextPair pair{palette.color(face ? QPalette::ButtonText : QPalette::WindowText).rgb(),
                            face ? palette.color(QPalette::Button).rgb() : style::textGround(w).rgb()};
        pairs.emplace(pair, w->objectName().isEmpty() ? text.left(24) : w->objectName());
    };
    for (QWidget* w : top->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.trimmed().isEmpty() || !w->isVisible() || qobject_cast<PictureButton*>(w))
            continue;
        add(w, text);
    }
    // The painted grids, read off their pictures: in each cell with a text, the ground is its most
    // common colour and the ink the pixel that stands out most from it; the weakest cell of each
    // ground is listed.
    for (StringGrid* grid : top->findChildren<StringGrid*>()) {
        if (!grid->isVisible())
            continue;
        const QImage picture = grid->grab().toImage();
        std::map<QRgb, std::pair<QRgb, double>> weakest;
        for (int row = grid->topRow(); row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column) {
                const auto area = grid->cellRect(column, row);
                if (!area || grid->cell(column, row).trimmed().isEmpty())
                    continue;
                const QRect inside = area->intersected(picture.rect());
                if (inside.height() < area->height())
                    continue;
                std::map<QRgb, int> count;
                for (int y = inside.top(); y <= inside.bottom(); ++y)
                    for (int x = inside.left(); x <= inside.right(); ++x)
                        ++count[picture.pixel(x, y)];
                const QRgb ground = std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
                                        return a.second < b.second;
                                    })->first;
                std::pair<QRgb, double> ink{ground, 1.0};
                for (const auto& [colour, n] : count)
                    if (const double ratio = style::contrastRatio(QColor(colour), QColor(ground)); ratio > ink.second)
                        ink = {colour, ratio};
                auto [at, fresh] = weakest.emplace(ground, ink);
                if (!fresh && ink.second < at->second.second)
                    at->second = ink;
            }
        for (const auto& [ground, ink] : weakest)
            pairs.emplace(TextPair{ink.first, ground}, grid->objectName() + QStringLiteral(" cells"));
    }
    for (FamilyAccordion* accordion : top->findChildren<FamilyAccordion*>()) {
        if (!accordion->isVisible() || accordion->familyCount() == 0)
            continue;
        for (QLabel* label : {accordion->headerLabel(0), accordion->memberLabel(0, 0)}) {
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(label, &enter);
            add(label, QStringLiteral("hovered ") + label->text());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(label, &leave);
        }
    }
}

// Every text colour pair reads at 4.5:1 or more as the window comes; the pairs are printed as a
// table. Under the high-contrast choice they stay readable, and without it each has its own colour back.
TEST_F(KeyboardWindow, EveryTextReadsAtFourAndAHalfToOne)
{
    PracticeWindow* practice = parts.practice();
    practice->show();
    // A chord type chosen: its item in the accordion is drawn as the current one.
    auto* chords = window.findChild<FamilyAccordion*>(QStringLiteral("chordFamilies"));
    emit chords->memberClicked(chords->findMember(QStringLiteral("m7")));
    ASSERT_EQ(FamilyAccordion::textColour(chords->findMember(QStringLiteral("m7"))), FamilyAccordion::kCurrentColour);
    const auto measure = [this, practice](TextPairs& pairs) {
        for (const Page page : {Page::Chords, Page::ChordsPlus, Page::Arpeggios, Page::Scales, Page::ScaleToChords,
                                Page::FindChord, Page::FindScale, Page::ThreeInARow, Page::Options}) {
            window.selectPage(page);
            measureTexts(&window, pairs);
        }
        measureTexts(practice, pairs);
    };
    TextPairs before;
    measure(before);
    for (const auto& [pair, example] : before) {
        const double ratio = style::contrastRatio(QColor(pair.text), QColor(pair.ground));
        std::cout << "contrast " << QColor(pair.text).name().toStdString() << " on "
                  << QColor(pair.ground).name().toStdString() << ": " << ratio << " (" << example.toStdString()
                  << ")\n";
        EXPECT_GE(ratio, style::kLeastTextContrast) << example.toStdString();
    }

    window.selectPage(Page::Options);
    window.findChild<QCheckBox*>(QStringLiteral("highContrastBox"))->setChecked(true);
    EXPECT_EQ(preferences.text(QStringLiteral("look.high-contrast")), QStringLiteral("1"));
    TextPairs lifted;
    measure(lifted);
    for (const auto& [pair, example] : lifted)
        EXPECT_GE(style::contrastRatio(QColor(pair.text), QColor(pair.ground)), style::kLeastTextContrast)
            << example.toStdString();

    window.selectPage(Page::Options);
    window.findChild<QCheckBox*>(QStringLiteral("highContrastBox"))->setChecked(false);
    TextPairs again;
    measure(again);
    std::set<TextPair> first, last;
    for (const auto& entry : before)
        first.insert(entry.first);
    for (const auto& entry : again)
        last.insert(entry.first);
    EXPECT_TRUE(first == last) << "turned off, every text has its own colour back";
    practice->close();
}

// The neck's markers turn to light dots with dark letters under the high-contrast choice, and back
// to exactly the shaded balls without it.
TEST_F(KeyboardWindow, TheHighContrastChoicePaintsTheNecksMarkersLight)
{
    window.selectPage(Page::Chords); // C maj, x 3 2 0 1 0
    const FretboardRenderer& renderer = fretboard->renderer();
    const ViewPoint at = markerPoint(window.state().fretboard, window.state().fretboard.firstSlot + 4, 3);
    // The dot's own tone: the middle grey of the marker's inner square, its letters aside.
    const auto markerLightness = [&] {
        const QImage marker = renderer.view().copy(at.x, at.y, kMarkerPixels, kMarkerPixels);
        std::vector<int> greys;
        for (int y = 4; y < 16; ++y)
            for (int x = 4; x < 16; ++x)
                greys.push_back(qGray(marker.pixel(x, y)));
        std::nth_element(greys.begin(), greys.begin() + 72, greys.end());
        return greys[72];
    };
    const QImage shaded = renderer.view().copy();
    auto* box = window.findChild<QCheckBox*>(QStringLiteral("highContrastBox"));
    for (const DotStyle dots : {DotStyle::Notes, DotStyle::Degrees, DotStyle::Dots}) {
        fretboard->options().setDotStyle(dots);
        box->setChecked(false);
        const int shadedLightness = markerLightness();
        box->setChecked(true);
        EXPECT_GT(markerLightness(), shadedLightness + 40) << static_cast<int>(dots);
    }
    box->setChecked(false);
    EXPECT_EQ(renderer.view(), shaded);

    box->setChecked(true);
    fretboard->options().setDotStyle(DotStyle::Notes);
    window.selectPage(Page::Scales);
    saveShot(&window, "high-contrast-neck.png");
}

TEST(Contrast, RatiosOfKnownPairs)
{
    EXPECT_NEAR(style::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(style::contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(style::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(style::contrastRatio(Qt::red, QColor(0x31, 0x31, 0x31)), style::contrastRatio(QColor(0x31, 0x31, 0x31), Qt::red), 1e-12);
}

// Tab goes round the window in reading order: the page bar, the page's controls from its top left,
// the neck, the root bar and the title bar; every control it stops at shows that it has the focus,
// and none that can take it is passed by.
TEST_F(KeyboardWindow, TabGoesRoundTheWindowInReadingOrderWithAVisibleFocus)
{
    for (const Page page : {Page::Chords, Page::Scales, Page::FindChord, Page::Options}) {
        window.selectPage(page);
        // The first page button that takes the focus: the current page's is dimmed.
        QWidget* first = window.pageButton(page == Page::Chords ? Page::ChordsPlus : Page::Chords);
        first->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), first);
        std::vector<QWidget*> round{first};
        for (int i = 0; i < 400; ++i) {
            QWidget* focused = QApplication::focusWidget();
            const QImage shown = focused->grab().toImage();
            key(Qt::Key_Tab);
            EXPECT_NE(focused->grab().toImage(), shown) << "no focus seen on " << focused->objectName().toStdString()
                                                        << " " << focused->metaObject()->className();
            if (QApplication::focusWidget() == first)
                break;
            round.push_back(QApplication::focusWidget());
        }
        QStringList names;
        for (QWidget* w : round)
            names << w->objectName();
        ASSERT_EQ(QApplication::focusWidget(), first) << "Tab comes round: " << names.join(' ').toStdString();

        const std::vector<QWidget*> parts{window.findChild<QWidget*>(QStringLiteral("pageBar")),
                                          window.sheet(window.currentSheet()), window.fretboardArea(),
                                          window.findChild<QWidget*>(QStringLiteral("rootBar")),
                                          window.findChild<QWidget*>(QStringLiteral("titleBar"))};
        const auto partOf = [&parts](QWidget* w) {
            for (std::size_t i = 0; i < parts.size(); ++i)
                if (w == parts[i] || parts[i]->isAncestorOf(w))
                    return static_cast<int>(i);
            return -1;
        };
        for (std::size_t i = 0; i < round.size(); ++i) {
            QWidget* w = round[i];
            ASSERT_GE(partOf(w), 0) << w->objectName().toStdString();
            if (i == 0)
                continue;
            QWidget* before = round[i - 1];
            ASSERT_LE(partOf(before), partOf(w))
                << before->objectName().toStdString() << " before " << w->objectName().toStdString();
            if (partOf(before) != partOf(w))
                continue;
            const QPoint a = before->mapTo(&window, QPoint(0, 0));
            const QPoint b = w->mapTo(&window, QPoint(0, 0));
            EXPECT_TRUE(b.y() > a.y() || (std::abs(b.y() - a.y()) < 8 && b.x() > a.x()))
                << before->objectName().toStdString() << " before " << w->objectName().toStdString();
        }
        // Every control that takes the focus from Tab is among the stops.
        const std::set<QWidget*> reached(round.begin(), round.end());
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() ||
                qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            EXPECT_TRUE(reached.count(w))
                << "Tab never reaches " << w->objectName().toStdString() << " " << w->metaObject()->className();
        }
    }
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
        // Reachable from the window down the tree: each parent counts it among its children.
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(w->window());
        for (QAccessibleInterface* at = face; at && at != top; at = at->parent()) {
            ASSERT_NE(at->parent(), nullptr) << w->objectName().toStdString();
            EXPECT_GE(at->parent()->indexOfChild(at), 0) << w->objectName().toStdString();
        }
        // A painted grid's cells are children of their own, each named.
        for (int i = 0; i < face->childCount() && face->tableInterface(); ++i) {
            QAccessibleInterface* cell = face->child(i);
            ASSERT_NE(cell, nullptr) << w->objectName().toStdString() << " cell " << i;
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(face->indexOfChild(cell), i);
            if (cell->text(QAccessible::Name).trimmed().isEmpty())
                unnamed.insert(w->objectName() + QStringLiteral(" cell ") + QString::number(i));
        }
    }
}

TEST_F(KeyboardWindow, AScreenReaderHearsTheGridsCellsAndItsGauge)
{
    window.selectPage(Page::ChordsPlus); // many voicings: the grid scrolls
    auto* grid = window.findChild<StringGrid*>(QStringLiteral("positionGrid"));
    auto* gauge = window.findChild<GaugeBar*>(QStringLiteral("positionScrollBar"));
    ASSERT_NE(gauge, nullptr);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_EQ(table->role(), QAccessible::Table);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), grid->rowCount());
    EXPECT_EQ(table->childCount(), grid->rowCount() * grid->columnCount());

    // Reached by Tab, as a player without a mouse reaches it: its frame shows where the keyboard is.
    window.pageButton(Page::Chords)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabTo(grid));
    const QPoint start = grid->currentCell();
    key(Qt::Key_Down);
    if (grid->currentCell() == start)
        key(Qt::Key_Left); // the last voicing of its column: the other column
    const QPoint current = grid->currentCell();
    ASSERT_NE(current, start);
    // The cell the keyboard is on is the table's focused, selected child.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(current.y(), current.x());
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->state().selected);
    EXPECT_TRUE(cell->state().focused);
    EXPECT_EQ(table->focusChild(), cell);
    EXPECT_EQ(table->tableInterface()->selectedCells(), QList<QAccessibleInterface*>{cell});
    EXPECT_TRUE(cell->text(QAccessible::Name).startsWith(grid->cell(current.x(), current.y()).simplified()))
        << cell->text(QAccessible::Name).toStdString();
    saveShot(&window, "grid-focus.png");

    // Down the whole grid: the gauge follows, and its value says where.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(gauge);
    EXPECT_EQ(bar->role(), QAccessible::ScrollBar);
    ASSERT_NE(bar->valueInterface(), nullptr);
    key(Qt::Key_Down, grid->rowCount());
    EXPECT_GT(gauge->position(), 0);
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), gauge->position());
    EXPECT_EQ(bar->valueInterface()->maximumValue().toInt(), gauge->maximum());
    EXPECT_EQ(bar->text(QAccessible::Value), QString::number(gauge->position()));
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
