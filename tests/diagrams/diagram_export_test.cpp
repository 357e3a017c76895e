/*
 * Tests chord-diagram export. shownChordDiagram turns the voicing a Scene displays into a diagram
 * with a name, a label style and dots. saveChordDiagram writes that diagram to the path its
 * callback returns and records the folder and format in Preferences. printChordBox paints the
 * diagram onto a QPrinter. The fretboard menu enables its save and print actions only while a
 * voicing is shown.
 */
#include "app/assemble.h"
#include "app/diagram_export.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "diagrams/chord_diagram.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/scene.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace fretlore {
namespace {

// Sets the scene's root to root (default "C") and makes the voicing parsed from line the displayed
// item.
Scene sceneShowing(const char* line, const char* root = "C")
{
    Scene scene;
    scene.currentRoot = root;
    scene.display.item = Voicing::parse(line);
    return scene;
}

TEST(SaveChordDiagram, TheShownVoicingNamedAndLabelledAsTheFretboardShowsIt)
{
    // Open A minor with root A. The Degrees dot style should carry over to the diagram's labels.
    Scene scene = sceneShowing("x 0 2 2 1 0", "A");
    scene.display.dotStyle = DotStyle::Degrees;
    const auto diagram = shownChordDiagram(scene);
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->name, "A m");
    EXPECT_EQ(diagram->labels, DiagramLabels::Degrees);
    // Only the fretted strings get dots: E, A and C. The first of these, E on the 4th string, is
    // the fifth of A, so its label is "5".
    ASSERT_EQ(diagram->dots.size(), 3u);
    EXPECT_EQ(diagram->dots[0].label, "5");

    // A fully muted voicing gives no diagram. A NoteList display, which has no voicing, gives none
    // either.
    EXPECT_FALSE(shownChordDiagram(sceneShowing("x x x x x x"))) << "nothing to draw";
    Scene notes;
    notes.display.item = NoteList{Note::fromName("C")};
    EXPECT_FALSE(shownChordDiagram(notes)) << "a scale is no chord box";
}

TEST(SaveChordDiagram, WritesTheFileAndRemembersWhereAndHow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chord.svg");
    // The preferences live in an ini file inside the temporary folder, so a second instance read
    // from the same path can check what was stored.
    Preferences preferences(dir.filePath("preferences.ini"));
    // The callback supplies the file name to write, and the first argument is a null parent
    // widget.
    ASSERT_TRUE(saveChordDiagram(nullptr, sceneShowing("x 3 2 0 1 0"), preferences, [&] { return path; }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // SVG is text, so the chord name is in the file's bytes. Open C is named "C maj".
    EXPECT_TRUE(file.readAll().contains("C maj"));
    const Preferences saved(preferences.path());
    EXPECT_EQ(saved.exportFolder(), dir.path());
    // The recorded format is "svg", which matches the extension of the path that was written.
    EXPECT_EQ(saved.text("export.format"), "svg");

    // A folder that is not there: a message, and the window goes on.
    const QString missing = dir.filePath("no/such/folder/chord.pdf");
    // The missing folder makes the save return false and leaves no file behind.
    EXPECT_FALSE(saveChordDiagram(nullptr, sceneShowing("x 3 2 0 1 0"), preferences, [&] { return missing; }));
    EXPECT_FALSE(QFile::exists(missing));
    // The call returns while its message is still open, so the message box is found among the
    // top-level widgets by its object name.
    QMessageBox* message = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "diagramSaveFailure")
            message = qobject_cast<QMessageBox*>(widget);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text().startsWith("Cannot write")) << message->text().toStdString();
    // Closed here so it does not stay on among the top-level widgets.
    message->close();
}

TEST(SaveChordDiagram, PrintsTheBoxAsRealText)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    // An A minor 7 barre at fret 12 should produce a box marked "12fr" rather than one drawn from
    // the nut.
    const auto diagram = shownChordDiagram(sceneShowing("x 12 14 12 13 12", "A"));
    ASSERT_TRUE(diagram);
    ASSERT_TRUE(printChordBox(printer, *diagram));
    QProcess text;
    // pdftotext writes the PDF's text layer to standard output ("-"). Finding the name and fret
    // marker there shows they were printed as text.
    text.start("pdftotext", {dir.filePath("printed.pdf"), "-"});
    // Fails if the tool cannot start or takes more than 20 seconds.
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("A m7")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("12fr")) << printed.toStdString();
}

TEST(SaveChordDiagram, OfferedInTheFretboardMenuWhileAVoicingIsShown)
{
    Preferences preferences;
    MainWindow window;
    // assemble hands back the fretboard controller, and this unique_ptr owns it from here on.
    const std::unique_ptr<FretboardController> fretboard(assemble(window, preferences).fretboard);
    auto* menu = window.findChild<QMenu*>("fretboardMenu");
    ASSERT_NE(menu, nullptr);
    auto* action = menu->findChild<QAction*>("saveChordDiagram");
    auto* print = menu->findChild<QAction*>("printChordDiagram");
    ASSERT_NE(action, nullptr);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8("Save chord diagram\u2026"));

    fretboard->showVoicing(Voicing::parse("x 3 2 0 1 0"));
    // Whether the actions are enabled is settled when the menu is about to show, so the signal is
    // emitted by hand after each change.
    emit menu->aboutToShow();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(print->isEnabled());
    // A note list replaces the voicing, so both actions turn off.
    fretboard->showSelectedNotes(NoteList{Note::fromName("C"), Note::fromName("E")});
    emit menu->aboutToShow();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(print->isEnabled());
}

} // namespace
} // namespace fretlore
