#include "app/diagram_export.h"

#include "app/preferences.h"
#include "app/settings.h"
#include "diagrams/chord_diagram.h"
#include "diagrams/qt/diagram_painter.h"
#include "diagrams/qt/document.h"
#include "fretboard/scene.h"
#include "music/chord_names.h"
#include "music/chords.h"
#include "music/text.h"
#include "support/atomic_file.h"
#include "support/qt_text.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <array>

namespace fretlore {

namespace {

constexpr qreal kMargin = 8;

struct FormatFilter {
    DocumentFormat format;
    const char* filter;
};
constexpr std::array<FormatFilter, 3> kFilters{{{DocumentFormat::Svg, "SVG picture (*.svg)"},
                                                {DocumentFormat::Png, "PNG picture (*.png)"},
                                                {DocumentFormat::Pdf, "PDF document (*.pdf)"}}};

std::optional<Preferences> readPreferences()
{
    try {
        return Preferences::read(Preferences::defaultPath());
    } catch (const SettingsError&) {
        return std::nullopt; // no configuration folder: nothing is remembered
    }
}

void remember(const QString& path, DocumentFormat format)
{
    try {
        const QString file = Preferences::defaultPath();
        Preferences preferences = Preferences::read(file);
        preferences.set(QStringLiteral("export.folder"), QFileInfo(path).absolutePath());
        preferences.set(QStringLiteral("export.format"), documentFormatName(format));
        preferences.write(file);
    } catch (const SettingsError&) {
        // Remembering is a convenience; the diagram itself has been written.
    }
}

QString askFileName(QWidget* parent, const QString& suggestedName)
{
    const auto preferences = readPreferences();
    QString folder = preferences ? preferences->text(QStringLiteral("export.folder")) : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString lastFormat = preferences ? preferences->text(QStringLiteral("export.format")) : QString();
    QStringList filters;
    QString selected = QString::fromLatin1(kFilters.front().filter);
    for (const FormatFilter& f : kFilters) {
        filters << QString::fromLatin1(f.filter);
        if (documentFormatName(f.format) == lastFormat)
            selected = QString::fromLatin1(f.filter);
    }
    QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Save chord diagram"), QDir(folder).filePath(suggestedName),
                                     filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty() || documentFormatOf(path))
        return path;
    for (const FormatFilter& f : kFilters)
        if (selected == QString::fromLatin1(f.filter))
            return path + QLatin1Char('.') + documentFormatName(f.format);
    return path + QStringLiteral(".svg");
}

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

std::optional<ChordDiagram> shownChordDiagram(const Scene& scene)
{
    const auto* voicing = std::get_if<Voicing>(&scene.display.item);
    if (voicing == nullptr || voicing->silent())
        return std::nullopt;
    ChordDiagramRequest request;
    request.voicing = *voicing;
    request.fretboard = scene.fretboard.type;
    request.tuning = scene.model.tuning();
    request.leftHanded = scene.fretboard.leftHanded;
    request.labels = labelsOf(scene.display.dotStyle);
    request.root = scene.currentRoot;
    const std::string name = firstChordName(join(scene.model.voicingNotes(*voicing)), scene.currentRoot);
    request.name = name == kNoChord ? voicing->line() : chordDisplayName(name, scene.currentRoot);
    try {
        return chordDiagram(request);
    } catch (const DiagramError&) {
        return std::nullopt;
    }
}

bool saveChordDiagram(QWidget* parent, const Scene& scene, const std::function<QString()>& chooseFile)
{
    const QString title = QStringLiteral("Save chord diagram");
    // Taken before the dialog opens: the chord as the user asked for it.
    const auto diagram = shownChordDiagram(scene);
    if (!diagram)
        return false;
    QString suggested = toQString(diagram->name).remove(QLatin1Char(' ')).remove(QLatin1Char('#'));
    const QString path = chooseFile ? chooseFile() : askFileName(parent, suggested.isEmpty() ? "chord" : suggested);
    if (path.isEmpty())
        return false;

    QString failure;
    const auto format = documentFormatOf(path);
    if (!format) {
        failure = QStringLiteral("the name must end in .svg, .png or .pdf");
    } else {
        const QSizeF box = chordBoxSize(*diagram);
        Document document;
        document.pageSize = box + QSizeF(2 * kMargin, 2 * kMargin);
        document.title = toQString(diagram->name);
        document.paint = [&](QPainter& painter, int) {
            paintChordBox(painter, *diagram, QRectF(QPointF(kMargin, kMargin), box));
        };
        // A PNG for a screen of today: two pixels a point.
        if (writeFileAtomically(path, renderDocument(document, *format, 2), &failure)) {
            remember(path, *format);
            return true;
        }
    }
    auto* message = new QMessageBox(QMessageBox::Warning, title,
                                    QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), failure),
                                    QMessageBox::Ok, parent);
    message->setObjectName(QStringLiteral("diagramSaveFailure"));
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
    return false;
}

bool printChordBox(QPrinter& printer, const ChordDiagram& diagram)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Points on the page, whatever the printer's resolution.
    const QRectF page = printer.pageRect(QPrinter::Point);
    painter.scale(printer.resolution() / 72.0, printer.resolution() / 72.0);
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
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(toQString(diagram->name));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print chord diagram"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printChordBox(printer, *diagram);
}

} // namespace fretlore
