/*
 * Drives the Chords page of the assembled main window to tick voicings into the chord sheet, then
 * saves and prints the sheet as PDF and reads the files back with the external pdftotext and
 * pdfinfo tools. The fixture builds and shows the window and opens the Chords page; its helpers
 * click tick boxes, pick chord types in the accordion and find fretboard-menu actions by object
 * name. The other tests cover the dimmed menu items and the hint, where tick boxes exist, failing
 * saves, the default print title, multi-page printing and the position sheet of the Scales page.
 */
#include "app/assemble.h"
#include "app/diagram_export.h"
#include "app/main_window.h"
#include "app/page.h"
#include "app/preferences.h"
#include "chords/positions.h"
#include "chords/qt/chord_page.h"
#include "widgets/family_accordion.h"
#include "widgets/string_grid.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace fretlore {
namespace {

// pdftotext may close up the narrow space of a small "A m": the texts are compared without spaces.
QString runTool(const QString& tool, const QString& pdf)
{
    // pdftotext is given "-" so it writes the text to standard output; other tools get only the
    // file. A tool still running after 20 seconds yields an empty string, so the contains checks
    // fail.
    QProcess process;
    process.start(tool, tool == "pdftotext" ? QStringList{pdf, "-"} : QStringList{pdf});
    if (!process.waitForFinished(20000))
        return {};
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Spaces are stripped only from pdftotext output, which is why later checks look for
    // "Setlisttwo" and "CMajor(Ionian):CAGED".
    return tool == "pdftotext" ? out.remove(' ') : out;
}

class ChordSheetTest : public ::testing::Test {
protected:
    // assemble builds the parts from the window and preferences before the window is shown; clicks
    // need an exposed window, and a missing ChordPage stops the test at the null check.
    void SetUp() override
    {
        parts = assemble(window, preferences);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.selectPage(Page::Chords);
        page = window.findChild<ChordPage*>();
        ASSERT_NE(page, nullptr);
    }

    StringGrid* grid() { return page->positionGrid(); }

    void clickBox(int column, int row)
    {
        // sheetTickRect gives an optional rectangle in the grid's coordinates. An ASSERT in this
        // void helper returns from the helper only, not from the test.
        const auto box = page->sheetTickRect(column, row);
        ASSERT_TRUE(box) << column << "," << row;
        QTest::mouseClick(grid(), Qt::LeftButton, Qt::NoModifier, box->center());
    }

    void chooseChordType(int family, const QString& suffix)
    {
        // Opens the family by clicking its header when it is collapsed, then selects every member
        // whose label equals the suffix; no match selects nothing.
        FamilyAccordion* accordion = page->accordion();
        if (!accordion->isExpanded(family))
            QTest::mouseClick(accordion->headerLabel(family), Qt::LeftButton);
        for (int k = 0; k < accordion->memberCount(family); ++k)
            if (accordion->memberLabel(family, k)->text() == suffix)
                page->selectChordType(accordion->memberLabel(family, k));
    }

    QAction* menuAction(const char* name)
    {
        auto* menu = window.findChild<QMenu*>("fretboardMenu");
        // Null when the menu is missing or has no action with that object name.
        return menu == nullptr ? nullptr : menu->findChild<QAction*>(name);
    }

    // Declared before window and parts, so it is built first and destroyed last; members are
    // destroyed in the reverse order of declaration.
    Preferences preferences;
    MainWindow window;
    Parts parts;
    ChordPage* page = nullptr;
};

TEST_F(ChordSheetTest, VoicingsTickedInTheGridAreSavedAsASheetAndCleared)
{
    ChordSheetList& sheet = *parts.chordSheet;
    // Kept to check that ticking a box does not move the grid's selection.
    const QPoint current = grid()->currentCell();

    // C major: two voicings ticked, the second taken off again.
    clickBox(kOpenColumn, 0);
    EXPECT_TRUE(page->sheetTicked(kOpenColumn, 0));
    EXPECT_EQ(grid()->currentCell(), current) << "ticking a box selects nothing";
    clickBox(kBarreColumn, 1);
    EXPECT_EQ(sheet.size(), 2);
    // A second click on the same box takes that voicing off the sheet again, leaving one chord.
    clickBox(kBarreColumn, 1);
    EXPECT_FALSE(page->sheetTicked(kBarreColumn, 1));
    ASSERT_EQ(sheet.size(), 1);
    // Named as the command line names the chords of a sheet.
    EXPECT_EQ(sheet.chords()[0].diagram.name, "C");
    // The sheet's name must equal what readChordName makes of the same text, so the window and the
    // command line agree.
    EXPECT_EQ(sheet.chords()[0].diagram.name, readChordName("C")->text);

    // A minor: C's tick is not carried over to another chord's cell.
    window.pressRoot(window.rootButton(10), Qt::LeftButton);
    chooseChordType(1, "m");
    EXPECT_FALSE(page->sheetTicked(kOpenColumn, 0));
    clickBox(kOpenColumn, 0);
    ASSERT_EQ(sheet.size(), 2);
    EXPECT_EQ(sheet.chords()[1].diagram.name, "Am");
    EXPECT_EQ(sheet.chords()[1].diagram.name, readChordName("Am")->text);

    QAction* save = menuAction("saveChordSheet");
    QAction* print = menuAction("printChordSheet");
    QAction* clear = menuAction("clearChordSheet");
    ASSERT_TRUE(save && print && clear);
    // The enabled states and the clear action's count are checked right after an emitted
    // aboutToShow, the point where the menu is expected to update its items.
    emit window.findChild<QMenu*>("fretboardMenu")->aboutToShow();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(clear->text().contains("2 chords")) << clear->text().toStdString();

    // The file's name titles the sheet; the folder and format are remembered for the next one.
    QTemporaryDir dir;
    const QString path = dir.filePath("Song.pdf");
    // saveChordSheet takes its path from the callback; the file's base name, "Song", becomes the
    // sheet's title.
    ASSERT_TRUE(saveChordSheet(nullptr, sheet, preferences, [&] { return path; }));
    const QString text = runTool("pdftotext", path);
    for (const char* expected : {"Song", "Am"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in " << text.toStdString();
    // No "maj" in the text: the sheet names C major plain "C".
    EXPECT_FALSE(text.contains("maj")) << text.toStdString();

    // "Print sheet…" asks for a title, offering the name the sheet was saved under.
    QString offered;
    const QString printed = dir.filePath("printed.pdf");
    // Sends printer output to a PDF file and returns true, so printing goes ahead.
    const auto toFile = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    // An empty optional from the title prompt cancels printing, but the prompt has already been
    // handed the suggested title.
    EXPECT_FALSE(printChordSheet(nullptr, sheet, [&](const QString& suggested) {
        offered = suggested;
        return std::optional<QString>();
    }, toFile)) << "a cancelled title prints nothing";
    EXPECT_EQ(offered, "Song");
    EXPECT_FALSE(QFile::exists(printed));
    // A title given at the prompt becomes the sheet's title and is offered at the next print.
    ASSERT_TRUE(printChordSheet(nullptr, sheet, [](const QString&) { return std::optional<QString>("Setlist two"); },
                                toFile));
    EXPECT_TRUE(runTool("pdftotext", printed).contains("Setlisttwo")) << runTool("pdftotext", printed).toStdString();
    EXPECT_EQ(sheet.title(), "Setlist two") << "offered at the next print";
    // The saved two-chord sheet fills one page.
    EXPECT_TRUE(runTool("pdfinfo", path).contains(QRegularExpression("Pages:\\s+1\\n")));
    EXPECT_EQ(preferences.exportFolder(), dir.path());
    EXPECT_EQ(preferences.text("sheet.format"), "pdf");

    // Clearing empties the sheet and takes the tick off the grid; the emitted aboutToShow then
    // disables saving and printing.
    clear->trigger();
    EXPECT_TRUE(sheet.empty());
    EXPECT_FALSE(page->sheetTicked(kOpenColumn, 0));
    emit window.findChild<QMenu*>("fretboardMenu")->aboutToShow();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(print->isEnabled());
    // Saving an empty sheet fails and creates no file.
    EXPECT_FALSE(saveChordSheet(nullptr, sheet, preferences, [&] { return dir.filePath("empty.pdf"); }));
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.pdf")));
}

// The brightest grey level inside a rectangle of a picture: how light an item's text is drawn.
int brightest(const QImage& image, const QRect& area)
{
    // QRect's bottom and right are inclusive, so every pixel of the area is read; an all-black
    // area gives 0.
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, qGray(image.pixel(x, y)));
    return most;
}

TEST_F(ChordSheetTest, TheMenuDimsWhatCannotBeChosenAndSaysHowToFillTheSheet)
{
    auto* menu = window.findChild<QMenu*>("fretboardMenu");
    ASSERT_NE(menu, nullptr);
    // The menu's first action serves as the bright reference for an enabled item.
    QAction* image = menu->actions().value(0);
    QAction* save = menuAction("saveChordSheet");
    QAction* hint = menuAction("chordSheetHint");
    ASSERT_TRUE(image && save && hint);
    // Pops the menu up, waits until it is exposed, grabs its picture and hides it again, so each
    // call shows the state at that moment.
    const auto shownMenu = [&] {
        menu->popup(window.mapToGlobal(QPoint(200, 200)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QImage picture = menu->grab().toImage();
        menu->hide();
        return picture;
    };

    QImage picture = shownMenu();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains("tick chords in the position grid")) << hint->text().toStdString();
    // A disabled item must be at least 60 grey levels darker than the reference.
    EXPECT_LT(brightest(picture, menu->actionGeometry(save)), brightest(picture, menu->actionGeometry(image)) - 60)
        << "a disabled item drawn as bright as an enabled one";

    clickBox(kOpenColumn, 0);
    picture = shownMenu();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(hint->isVisible());
    // Once a chord is ticked the save item is enabled and drawn as bright as the reference.
    EXPECT_EQ(brightest(picture, menu->actionGeometry(save)), brightest(picture, menu->actionGeometry(image)));
}

TEST_F(ChordSheetTest, NoBoxesWhereTheGridHoldsNoVoicingsToTick)
{
    EXPECT_TRUE(page->sheetTickRect(kOpenColumn, 0));
    // One row past the last row of positions yields no box.
    EXPECT_FALSE(page->sheetTickRect(kOpenColumn, page->positions().rowCount())) << "below the last row";
    window.selectPage(Page::Arpeggios);
    EXPECT_FALSE(page->sheetTickRect(kOpenColumn, 0)) << "the note editor covers the grid";
}

TEST(SaveChordSheet, AFileThatCannotBeWrittenIsToldAndNothingIsLeft)
{
    Scene scene;
    ChordSheetList list;
    const auto chord = sheetChord(scene, Voicing::parse("x 3 2 0 1 0"), "C");
    ASSERT_TRUE(chord);
    list.toggle(*chord);
    QTemporaryDir dir;
    Preferences preferences;
    // A ".png" sheet is refused and a path in a missing folder cannot be written; each must fail,
    // leave no file and show the visible message box named diagramSaveFailure.
    for (const QString& path : {dir.filePath("sheet.png"), dir.filePath("no/such/folder/sheet.pdf")}) {
        EXPECT_FALSE(saveChordSheet(nullptr, list, preferences, [&] { return path; })) << path.toStdString();
        EXPECT_FALSE(QFile::exists(path));
        QMessageBox* message = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "diagramSaveFailure" && widget->isVisible())
                message = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(message, nullptr) << path.toStdString();
        EXPECT_TRUE(message->text().startsWith("Cannot write")) << message->text().toStdString();
        // Closed and its events processed so the next path finds only its own message box visible.
        message->close();
        QApplication::processEvents();
    }
}

TEST(SaveChordSheet, PrintingBeforeAnySaveOffersChordSheetAsTheTitle)
{
    Scene scene;
    ChordSheetList list;
    list.toggle(*sheetChord(scene, Voicing::parse("x 3 2 0 1 0"), "C"));
    QString offered;
    EXPECT_FALSE(printChordSheet(nullptr, list, [&](const QString& suggested) {
        offered = suggested;
        return std::optional<QString>();
    }));
    // With no save and no title yet, the prompt is offered "Chord sheet".
    EXPECT_EQ(offered, "Chord sheet");
}

TEST(SaveChordSheet, PrintsEveryPageOfALongSheet)
{
    Scene scene;
    const auto chord = sheetChord(scene, Voicing::parse("x 0 2 2 1 0"), "Am");
    ASSERT_TRUE(chord);
    ChordSheet sheet;
    // One box more than a page holds forces a second page.
    sheet.boxes.assign(kBoxesPerPage + 1, chord->diagram);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    ASSERT_TRUE(printSheetPages(printer, sheet));
    EXPECT_TRUE(runTool("pdfinfo", dir.filePath("printed.pdf")).contains(QRegularExpression("Pages:\\s+2\\n")));
    const QString printed = runTool("pdftotext", dir.filePath("printed.pdf"));
    EXPECT_TRUE(printed.contains("Am")) << printed.toStdString();
}

// "Save sheet…" of the Scales page goes the same way: a PDF or SVG of every position, the folder remembered.
TEST(SavePositionSheet, WritesEveryPositionOfTheSystem)
{
    PositionSheetRequest request;
    request.scale = "Major (Ionian)";
    request.system = PositionSystem::Caged;
    QTemporaryDir dir;
    Preferences preferences;
    const QString path = dir.filePath("caged.pdf");
    ASSERT_TRUE(savePositionSheet(nullptr, request, preferences, [&] { return path; }));
    const QString text = runTool("pdftotext", path);
    // The expected texts carry no spaces because runTool strips them from pdftotext output.
    for (const char* expected : {"CMajor(Ionian):CAGED", "position1(Cshape)", "position5(Dshape)"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in " << text.toStdString();
    EXPECT_EQ(preferences.exportFolder(), dir.path());
    const QString svg = dir.filePath("caged.svg");
    // Saving as ".svg" records "svg" as the remembered sheet format.
    ASSERT_TRUE(savePositionSheet(nullptr, request, preferences, [&] { return svg; }));
    EXPECT_EQ(preferences.text("sheet.format"), "svg");
}

} // namespace
} // namespace fretlore
