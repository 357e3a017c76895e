/*
 * Saves and prints single chord diagrams and chord sheets. A diagram comes from the scene's shown
 * voicing through shownChordDiagram and chordDiagramOn. Sheets are gathered in a ChordSheetList,
 * whose entries toggle in and out by sameAs. Saving asks for a path with askFileName, or a
 * caller's chooser, and renders a Document in the format the extension names. It writes the file
 * atomically and, on success, remembers format and folder in Preferences; failures appear in a
 * message box that does not block. Printing opens a print dialog and paints in points, scaled to
 * the printer's resolution.
 */
#include "app/diagram_export.h"

#include "app/preferences.h"
#include "diagrams/chord_diagram.h"
#include "diagrams/qt/diagram_painter.h"
#include "diagrams/qt/document.h"
#include "fretboard/scene.h"
#include "music/chord_names.h"
#include "music/chords.h"
#include "music/pitch.h"
#include "music/text.h"
#include "support/atomic_file.h"
#include "support/qt_text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

#include <memory>
#include <QLocale>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <span>

namespace fretlore {

namespace {

// Points of blank border on each side of a saved single diagram.
constexpr qreal kMargin = 8;

struct FormatFilter {
    DocumentFormat format;
    const char* filter;
};
// The first entry is the preselected filter when no format has been remembered.
constexpr std::array<FormatFilter, 3> kFilters{{{DocumentFormat::Svg, "SVG picture (*.svg)"},
                                                {DocumentFormat::Png, "PNG picture (*.png)"},
                                                {DocumentFormat::Pdf, "PDF document (*.pdf)"}}};

// The format a kind of file was saved in last; the folder is the program's one export folder.
constexpr const char* kDiagramFormatKey = "export.format";
// A separate key, so sheets and single diagrams each remember their own last format.
constexpr const char* kSheetFormatKey = "sheet.format";

// Preselects the filter whose format name matches the remembered one, falling back to the first,
// and opens the dialog in the export folder.
QString askFileName(QWidget* parent, const Preferences& preferences, const QString& title,
                    const QString& suggestedName, std::span<const FormatFilter> formats, const char* formatKey)
{
    const QString lastFormat = preferences.text(QString::fromLatin1(formatKey));
    QStringList filters;
    QString selected = QString::fromLatin1(formats.front().filter);
    for (const FormatFilter& f : formats) {
        filters << QString::fromLatin1(f.filter);
        if (documentFormatName(f.format) == lastFormat)
            selected = QString::fromLatin1(f.filter);
    }
    QString path = QFileDialog::getSaveFileName(parent, title, QDir(preferences.exportFolder()).filePath(suggestedName),
                                                filters.join(QStringLiteral(";;")), &selected);
    // An empty path (the dialog was cancelled) or a name that already carries a known extension is
    // returned unchanged.
    if (path.isEmpty() || documentFormatOf(path))
        return path;
    // Otherwise the selected filter's format name is appended after a dot. If the selected text
    // matches no filter, the first format's name is used.
    for (const FormatFilter& f : formats)
        if (selected == QString::fromLatin1(f.filter))
            return path + QLatin1Char('.') + documentFormatName(f.format);
    return path + QLatin1Char('.') + documentFormatName(formats.front().format);
}

// Called only after a successful write.
void remember(Preferences& preferences, const QString& path, DocumentFormat format, const char* formatKey)
{
    preferences.set(QString::fromLatin1(formatKey), documentFormatName(format));
    preferences.rememberExport(path);
}

// A failure to write is told without blocking the window.
void showWriteFailure(QWidget* parent, const QString& title, const QString& path, const QString& failure)
{
    // Parented to the window and deleted when closed. open() shows the box window-modal and
    // returns at once.
    auto* message = new QMessageBox(QMessageBox::Warning, title,
                                    QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), failure),
                                    QMessageBox::Ok, parent);
    message->setObjectName(QStringLiteral("diagramSaveFailure"));
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}

// Notes and Degrees map to the labels of the same name; Dots, or any other style, falls back to
// finger labels.
DiagramLabels labelsOf(DotStyle style)
{
    switch (style) {
    case DotStyle::Notes:
        return DiagramLabels::Notes;
    case DotStyle::Degrees:
        return DiagramLabels::Degrees;
    case DotStyle::Dots:
        break;
    }
    return DiagramLabels::Fingers;
}

} // namespace

// A silent voicing gives nothing. The request takes fretboard type, tuning, handedness, label
// style, root and naming from the scene. A DiagramError becomes nullopt, so callers treat an
// unrenderable chord as no diagram.
std::optional<ChordDiagram> chordDiagramOn(const Scene& scene, const Voicing& voicing, const std::string& name,
                                           const std::string& formula)
{
    if (voicing.silent())
        return std::nullopt;
    ChordDiagramRequest request;
    request.voicing = voicing;
    request.neck = Neck(scene.fretboard.type, scene.model.tuning());
    request.leftHanded = scene.fretboard.leftHanded;
    request.labels = labelsOf(scene.display.dotStyle);
    request.root = scene.currentRoot;
    request.name = name;
    request.naming = scene.display.naming;
    request.formula = formula;
    try {
        return chordDiagram(request);
    } catch (const DiagramError&) {
        return std::nullopt;
    }
}

std::optional<ChordDiagram> shownChordDiagram(const Scene& scene)
{
    const auto* voicing = std::get_if<Voicing>(&scene.display.item);
    // Only a shown, non-silent Voicing yields a diagram; any other shown item gives nothing.
    if (voicing == nullptr || voicing->silent())
        return std::nullopt;
    const std::string name = firstChordName(join(scene.model.voicingNotes(*voicing)), scene.currentRoot);
    // The formula is looked up from the name up to its first space; kNoChord gives an empty
    // formula.
    const std::string formula = name == kNoChord ? std::string() : chordFormula(name.substr(0, name.find(' ')));
    const std::string root = nameRoot(formula, Note::fromName(scene.currentRoot), scene.display.naming);
    // With no chord name, the diagram is titled by the voicing's line instead.
    return chordDiagramOn(scene, *voicing, name == kNoChord ? voicing->line() : chordDisplayName(name, root), formula);
}

bool saveChordDiagram(QWidget* parent, const Scene& scene, Preferences& preferences,
                      const std::function<QString()>& chooseFile)
{
    const QString title = QStringLiteral("Save chord diagram");
    // Taken before the dialog opens: the chord as the user asked for it.
    const auto diagram = shownChordDiagram(scene);
    if (!diagram)
        return false;
    // The suggested file name drops spaces and '#'; an empty result falls back to "chord".
    QString suggested = toQString(diagram->name).remove(QLatin1Char(' ')).remove(QLatin1Char('#'));
    // A caller-given chooseFile replaces the dialog entirely, so its path may lack an extension.
    const QString path = chooseFile ? chooseFile()
                                    : askFileName(parent, preferences, title, suggested.isEmpty() ? "chord" : suggested,
                                                  kFilters, kDiagramFormatKey);
    if (path.isEmpty())
        return false;

    QString failure;
    const auto format = documentFormatOf(path);
    if (!format) {
        failure = QStringLiteral("the name must end in .svg, .png or .pdf");
    } else {
        const QSizeF box = chordBoxSize(*diagram);
        Document document;
        // The page is the box plus kMargin on every side, and the box is painted kMargin in from
        // the corner.
        document.pageSize = box + QSizeF(2 * kMargin, 2 * kMargin);
        document.title = toQString(diagram->name);
        // Captures the diagram by reference; renderDocument uses it before this block ends.
        document.paint = [&](QPainter& painter, int) {
            paintChordBox(painter, *diagram, QRectF(QPointF(kMargin, kMargin), box));
        };
        // A PNG for a screen of today: two pixels a point.
        failure = writeFileAtomically(path, renderDocument(document, *format, 2), MissingFolder::Refuse);
        if (failure.isEmpty()) {
            remember(preferences, path, *format, kDiagramFormatKey);
            return true;
        }
    }
    // Every failure, including a wrong extension, is shown and reported as false.
    showWriteFailure(parent, title, path, failure);
    return false;
}

bool printChordBox(QPrinter& printer, const ChordDiagram& diagram)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Points on the page, whatever the printer's resolution.
    const QRectF page = printer.pageRect(QPrinter::Point);
    // After this scale, one painter unit is one point on paper.
    painter.scale(printer.resolution() / 72.0, printer.resolution() / 72.0);
    // The box is drawn at twice its size, clipped to the page and centred across at the top. For
    // example, a box of 100 by 120 becomes 200 by 240, and on a page 500 wide it starts at x =
    // 150.
    const QSizeF box = chordBoxSize(diagram) * 2;
    const QRectF target(0, 0, std::min(box.width(), page.width()), std::min(box.height(), page.height()));
    paintChordBox(painter, diagram, target.translated((page.width() - target.width()) / 2, 0));
    return painter.end();
}

bool printChordDiagram(QWidget* parent, const Scene& scene)
{
    const auto diagram = shownChordDiagram(scene);
    if (!diagram)
        return false;
    // Nothing prints when the dialog is cancelled; the result of painting is returned otherwise.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(toQString(diagram->name));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print chord diagram"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printChordBox(printer, *diagram);
}

} // namespace fretlore

namespace fretlore {

namespace {

// Sheets are PDF or SVG only; PDF is first and so preselected by default.
constexpr std::array<FormatFilter, 2> kSheetFilters{
    {{DocumentFormat::Pdf, "PDF document (*.pdf)"}, {DocumentFormat::Svg, "SVG picture (*.svg)"}}};

// Letter where the region measures in inches, A4 elsewhere.
Paper regionalPaper()
{
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

} // namespace

bool SheetChord::sameAs(const SheetChord& other) const
{
    // Two entries match on diagram name, voicing line and neck; the diagram's other fields are not
    // compared.
    return diagram.name == other.diagram.name && line == other.line && neck == other.neck;
}

bool ChordSheetList::contains(const SheetChord& chord) const
{
    return std::ranges::any_of(chords_, [&](const SheetChord& c) { return c.sameAs(chord); });
}

// Removes the first matching entry and returns false; otherwise appends the chord and returns
// true. The list stays in the order chords were added.
bool ChordSheetList::toggle(const SheetChord& chord)
{
    const auto at = std::ranges::find_if(chords_, [&](const SheetChord& c) { return c.sameAs(chord); });
    if (at != chords_.end()) {
        chords_.erase(at);
        return false;
    }
    chords_.push_back(chord);
    return true;
}

// Copies the diagrams in list order under the given title and paper.
ChordSheet ChordSheetList::sheet(const std::string& title, Paper paper) const
{
    ChordSheet sheet;
    sheet.title = title;
    sheet.paper = paper;
    for (const SheetChord& chord : chords_)
        sheet.boxes.push_back(chord.diagram);
    return sheet;
}

// The line and neck are kept beside the diagram so that sameAs can recognise the same chord later.
std::optional<SheetChord> sheetChord(const Scene& scene, const Voicing& voicing, const std::string& name)
{
    auto diagram = chordDiagramOn(scene, voicing, name);
    if (!diagram)
        return std::nullopt;
    SheetChord chord;
    chord.diagram = std::move(*diagram);
    chord.line = voicing.line();
    chord.neck = Neck(scene.fretboard.type, scene.model.tuning());
    return chord;
}

namespace {

// What every "Save sheet…" does: asks for the file (PDF or SVG), writes the document made for it whole,
// remembers the folder and format, or says why not.
bool saveSheetDocument(QWidget* parent, Preferences& preferences, const std::function<QString()>& chooseFile,
                       const QString& suggestedName, const std::function<Document(const QString& path)>& makeDocument)
{
    const QString title = QStringLiteral("Save sheet");
    const QString path = chooseFile ? chooseFile()
                                    : askFileName(parent, preferences, title, suggestedName, kSheetFilters,
                                                  kSheetFormatKey);
    if (path.isEmpty())
        return false;

    QString failure;
    const auto format = documentFormatOf(path);
    // PNG is refused here, even when the name ends in .png.
    if (!format || *format == DocumentFormat::Png) {
        failure = QStringLiteral("the name must end in .pdf or .svg");
    } else {
        // makeDocument runs only after the format check, and is given the chosen path.
        failure = writeFileAtomically(path, renderDocument(makeDocument(path), *format), MissingFolder::Refuse);
        if (failure.isEmpty()) {
            remember(preferences, path, *format, kSheetFormatKey);
            return true;
        }
    }
    showWriteFailure(parent, title, path, failure);
    return false;
}

} // namespace

bool saveChordSheet(QWidget* parent, ChordSheetList& list, Preferences& preferences,
                    const std::function<QString()>& chooseFile)
{
    // An empty list returns false before any dialog opens.
    if (list.empty())
        return false;
    QString title;
    const bool saved =
        saveSheetDocument(parent, preferences, chooseFile, QStringLiteral("sheet"), [&list, &title](const QString& path) {
            // The file's name is the sheet's title: "Wonderwall.pdf" is headed "Wonderwall".
            title = QFileInfo(path).completeBaseName();
            return chordSheetDocument(list.sheet(title.toStdString(), regionalPaper()));
        });
    // The list takes the file's base name as its title only after a successful save.
    if (saved)
        list.setTitle(title);
    return saved;
}

bool saveMadeChordSheet(QWidget* parent, const std::function<BarSheet(const std::string& title, Paper paper)>& make,
                        Preferences& preferences, const std::function<QString()>& chooseFile)
{
    return saveSheetDocument(parent, preferences, chooseFile, QStringLiteral("sheet"), [&make](const QString& path) {
        // The maker gets the file's base name as title and the paper of the system's region.
        return barSheetDocument(make(QFileInfo(path).completeBaseName().toStdString(), regionalPaper()));
    });
}

bool savePositionSheet(QWidget* parent, PositionSheetRequest request, Preferences& preferences,
                       const std::function<QString()>& chooseFile)
{
    return saveSheetDocument(parent, preferences, chooseFile, QStringLiteral("positions"),
                             [&request](const QString&) {
                                 // The request was taken by value, so overwriting its paper leaves
                                 // the caller's copy alone.
                                 request.paper = regionalPaper();
                                 // The sheet is shared with the paint function. That function is
                                 // returned inside the Document and is called after this lambda
                                 // has ended.
                                 auto sheet = std::make_shared<const PositionSheet>(positionSheet(request));
                                 Document document;
                                 document.pageSize = paperSize(sheet->paper);
                                 document.title = toQString(sheet->title);
                                 document.paint = [sheet](QPainter& painter, int) {
                                     paintPositionSheet(painter, *sheet);
                                 };
                                 return document;
                             });
}

bool printSheetPages(QPrinter& printer, const ChordSheet& sheet)
{
    // The sheet lays itself out on the whole paper, margins included.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSizeF paper = paperSize(sheet.paper);
    const QRectF page = printer.paperRect(QPrinter::Point);
    // The larger uniform scale that fits the sheet's paper on the printer's paper. For example, a
    // sheet of 600 by 800 on a page of 500 by 900 gets fit = min(0.833, 1.125) = 0.833.
    const qreal fit = std::min(page.width() / paper.width(), page.height() / paper.height());
    const qreal scale = printer.resolution() / 72.0 * fit;
    for (int i = 0; i < sheet.pageCount(); ++i) {
        // A new page is started before each page after the first; a failure stops printing.
        if (i > 0 && !printer.newPage())
            return false;
        // save and restore keep the scale from compounding from page to page.
        painter.save();
        painter.scale(scale, scale);
        paintChordSheetPage(painter, sheet, i);
        painter.restore();
    }
    return painter.end();
}

bool printChordSheet(QWidget* parent, ChordSheetList& list,
                     const std::function<std::optional<QString>(const QString& suggested)>& askTitle,
                     const std::function<bool(QPrinter& printer)>& choosePrinter)
{
    if (list.empty())
        return false;
    std::optional<QString> title;
    // A caller's askTitle replaces the input dialog; a nullopt from it, or a cancelled dialog,
    // prints nothing.
    if (askTitle) {
        title = askTitle(list.title());
    } else {
        bool accepted = false;
        const QString text = QInputDialog::getText(parent, QStringLiteral("Print sheet"), QStringLiteral("Title:"),
                                                   QLineEdit::Normal, list.title(), &accepted);
        if (accepted)
            title = text;
    }
    if (!title)
        return false;
    *title = title->trimmed();
    QPrinter printer(QPrinter::HighResolution);
    // A title that is empty after trimming still names the print job "Chord sheet", while the
    // sheet itself stays untitled.
    printer.setDocName(title->isEmpty() ? QStringLiteral("Chord sheet") : *title);
    if (choosePrinter) {
        if (!choosePrinter(printer))
            return false;
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Print sheet"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // The title is kept on the list only once a printer has been accepted.
    list.setTitle(*title);
    const QPageSize::PageSizeId id = printer.pageLayout().pageSize().id();
    // Letter is used only when the printer's page is Letter; every other page size prints as A4.
    const Paper paper = id == QPageSize::Letter ? Paper::Letter : Paper::A4;
    return printSheetPages(printer, list.sheet(title->toStdString(), paper));
}

} // namespace fretlore
