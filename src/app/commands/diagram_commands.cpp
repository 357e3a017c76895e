/*
 * Implements the `diagram` and `sheet` commands, which draw chord boxes, chord sheets, scale
 * sheets and position sheets into SVG, PNG or PDF files. Each runner turns its arguments into a
 * request (neck, root, naming, labels), builds a diagram or sheet model from it, and wraps the
 * painting in a Document with a page size and title. writeDocument then checks the target, renders
 * the document to bytes and writes the file in one step. A chord given without a voicing falls
 * back to the first voicing of the "Chords" grid, from the shared chart store, that fits the neck.
 * Bad input throws UsageError (exit 2), and a file that cannot be rendered or written returns
 * kRunFailure.
 */
#include "app/commands/diagram_commands.h"

#include "app/commands/chord_commands.h"
#include "app/commands/readers.h"
#include "chords/positions.h"
#include "diagrams/chord_diagram.h"
#include "diagrams/qt/diagram_painter.h"
#include "diagrams/qt/document.h"
#include "diagrams/sheets.h"
#include "positions/positions.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/chord_names.h"
#include "music/chords.h"
#include "music/pitch.h"
#include "music/scales.h"
#include "support/atomic_file.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

namespace fretlore::cli {

namespace {

// Margin in points on each side of a single chord box; the page is the box size plus twice this in
// each direction.
constexpr qreal kBoxMargin = 8;

// The output path and the format read from its ending; the Pdf default is always replaced by
// readOutput.
struct Output {
    QString path;
    DocumentFormat format = DocumentFormat::Pdf;
};

// -o is declared required on both commands, so readArguments has already made sure the value
// exists. An ending outside the accepted list is refused with the allowed endings, for example
// "must end in .pdf, .svg".
Output readOutput(const Arguments& args, std::initializer_list<DocumentFormat> accepted)
{
    Output output{*args.value("-o")};
    const auto format = documentFormatOf(output.path);
    if (!format || std::find(accepted.begin(), accepted.end(), *format) == accepted.end()) {
        QStringList endings;
        for (const DocumentFormat f : accepted)
            endings << QLatin1Char('.') + documentFormatName(f);
        throw UsageError(QStringLiteral("output file %1 must end in %2").arg(quoted(output.path), endings.join(", ")));
    }
    output.format = *format;
    return output;
}

// The same key check as the chord commands; its error always points to `generate --help`, where
// the keys are listed.
std::string readKey(const QString& key)
{
    if (!isChordKey(key.toStdString()))
        throw UsageError(QStringLiteral("unknown chord type %1 (a key is \"T\" followed by the suffix, e.g. Tmaj, Tm7, "
                                        "T7#9; 'fretlore generate --help' lists them)")
                             .arg(quoted(key)));
    return key.toStdString();
}

// Without --labels the dots show fingers; an unrecognised name is a usage error.
DiagramLabels readLabels(const Arguments& args)
{
    const auto name = args.value("--labels");
    if (!name)
        return DiagramLabels::Fingers;
    const auto labels = diagramLabelsFromName(name->toStdString());
    if (!labels)
        throw UsageError(QStringLiteral("bad labels %1 (fingers, notes or degrees)").arg(quoted(*name)));
    return *labels;
}

// The voicing as given, or else the first of the "Chords" list that the neck can play above its
// capo; throws UsageError when there is none.
ChordDiagram diagramOf(ChordDiagramRequest request, const std::optional<QString>& voicingText, const std::string& key,
                       const QString& what)
{
    // request is taken by value, so setting its voicing below changes only this copy, and each
    // attempt overwrites the previous one.
    const Neck& neck = request.neck;
    if (voicingText) {
        request.voicing = readVoicingArgument(*voicingText, neck.lastFret(),
                                              QStringLiteral(" of fretboard %1").arg(neck.fretboardType()));
        try {
            // An explicit voicing gets no fallback: if the diagram cannot be built, the error
            // names the chord and the voicing.
            return chordDiagram(request);
        } catch (const DiagramError& e) {
            throw UsageError(QStringLiteral("%1: the voicing %2 does not fit: %3")
                                 .arg(what, quoted(*voicingText), QString::fromStdString(e.what())));
        }
    }
    // false asks for the plain "Chords" page, not "Chords +".
    const PositionGrid grid = chordPositions(key, request.root, false, storedCharts(), neck.fretboardType(),
                                             neck.model());
    // Voicings are tried in grid order, and the first one chordDiagram accepts is returned. Each
    // DiagramError only moves on to the next voicing.
    for (const Voicing& voicing : grid.ordered) {
        request.voicing = voicing;
        try {
            return chordDiagram(request);
        } catch (const DiagramError&) {
            // behind the capo: the next voicing of the list
        }
    }
    throw UsageError(QStringLiteral("%1: no voicing of the \"Chords\" list fits this neck; give one with --voicing or "
                                    "@LINE")
                         .arg(what));
}

int writeDocument(const Document& document, const Output& output, qreal pixelRatio, QTextStream& err)
{
    // The target is checked before anything is drawn; the file then appears whole or not at all.
    const QString unsuitable = unsuitableTargetReason(output.path);
    if (!unsuitable.isEmpty())
        return fail(err, QStringLiteral("cannot write %1: %2").arg(quoted(output.path), unsuitable), kRunFailure);
    QByteArray bytes;
    // Render errors arrive as std::runtime_error and become a run failure naming the file, not a
    // usage error.
    try {
        bytes = renderDocument(document, output.format, pixelRatio);
    } catch (const std::runtime_error& e) {
        return fail(err,
                    QStringLiteral("cannot write %1: %2").arg(quoted(output.path), QString::fromStdString(e.what())),
                    kRunFailure);
    }
    // Any non-empty failure text from the atomic write is reported as exit 1, naming the file.
    const QString failure = writeFileAtomically(output.path, bytes, MissingFolder::Refuse);
    if (!failure.isEmpty())
        return fail(err, QStringLiteral("cannot write %1: %2").arg(quoted(output.path), failure), kRunFailure);
    return kSuccess;
}

int runDiagram(const Arguments& args, QTextStream&, QTextStream& err)
{
    // Key, naming, root, neck, labels, output and pixel ratio are all read before any voicing
    // search, so a bad argument is reported before diagram work starts.
    const std::string key = readKey(*args.positional("KEY"));
    const NoteNaming naming = readNaming(args);
    const std::string root = readRootArgument(*args.positional("ROOT"), naming);
    const Neck neck = readNeckArguments(args);
    ChordDiagramRequest request;
    request.neck = neck;
    request.leftHanded = args.flag("--left");
    request.labels = readLabels(args);
    request.root = root;
    request.naming = naming;
    request.formula = chordFormula(key);
    // The display name is built from the formula and the root as written in the chosen note
    // naming.
    request.name = chordDisplayName(key, nameRoot(request.formula, Note::fromName(root), naming));
    const Output output = readOutput(args, {DocumentFormat::Svg, DocumentFormat::Png, DocumentFormat::Pdf});
    const qreal ratio = readPixelRatio(args);
    const ChordDiagram diagram = diagramOf(request, args.value("--voicing"), key, toQString(request.name));

    const QSizeF box = chordBoxSize(diagram);
    Document document;
    document.pageSize = box + QSizeF(2 * kBoxMargin, 2 * kBoxMargin);
    document.title = toQString(diagram.name);
    // Capturing by reference is valid because writeDocument paints before runDiagram returns. The
    // page number is ignored because there is only one page.
    document.paint = [&](QPainter& painter, int) {
        paintChordBox(painter, diagram, QRectF(QPointF(kBoxMargin, kBoxMargin), box));
    };
    return writeDocument(document, output, ratio, err);
}

// "C", "Am7@x 0 2 0 1 0", "C@x32010": a name, and perhaps a voicing whose frets may be written
// without separators when each is one digit.
ChordDiagram sheetBox(const QString& word, const Neck& neck, DiagramLabels labels, NoteNaming naming)
{
    // The split is at the first '@': everything before it is the chord name, everything after it
    // the voicing.
    const qsizetype at = word.indexOf(QLatin1Char('@'));
    const QString nameText = at < 0 ? word : word.left(at);
    const auto name = readChordName(nameText.toStdString(), naming);
    if (!name)
        throw UsageError(QStringLiteral("unknown chord %1 (a chord name as the program writes it, such as C, Am7, "
                                        "#Fm7b5 or bBmaj7, optionally followed by @ and a voicing: C@x32010)")
                             .arg(quoted(nameText)));
    std::optional<QString> voicing;
    if (at >= 0) {
        voicing = word.mid(at + 1);
        // A voicing of only x and digits with more than one character is split into one fret per
        // character: "x32010" becomes "x 3 2 0 1 0". A fret of 10 or more therefore needs the
        // spaced form, and a lone "0" stays as it is.
        static const QRegularExpression compact(QStringLiteral("^[x0-9]+$"));
        if (compact.match(*voicing).hasMatch() && voicing->size() > 1) {
            QStringList tokens;
            for (const QChar c : *voicing)
                tokens << QString(c);
            voicing = tokens.join(QLatin1Char(' '));
        }
    }
    ChordDiagramRequest request;
    request.neck = neck;
    request.labels = labels;
    request.root = name->root;
    request.spelling = name->spelling;
    request.name = chordNameIn(name->text, naming);
    request.naming = naming;
    request.formula = chordFormula(name->key);
    // The quoted word, voicing included, names the box in any error.
    return diagramOf(request, voicing, name->key, quoted(word));
}

// Each bound has one or two digits, and first <= last <= lastFret must hold. With lastFret 22,
// "5-8" gives {5, 8}, while "8-5", "5" or "5-30" are refused. No lower check is needed because the
// digits cannot be negative.
std::pair<int, int> readFrets(const QString& text, int lastFret)
{
    static const QRegularExpression range(QStringLiteral("^(\\d{1,2})-(\\d{1,2})$"));
    const auto match = range.match(text);
    const int first = match.hasMatch() ? match.captured(1).toInt() : -1;
    const int last = match.hasMatch() ? match.captured(2).toInt() : -1;
    if (!match.hasMatch() || first > last || last > lastFret)
        throw UsageError(
            QStringLiteral("bad fret range %1 (A-B with 0 <= A <= B <= %2, e.g. 5-8)").arg(quoted(text)).arg(lastFret));
    return {first, last};
}

// Every position of a system on one page, each a box with its fingers.
int runPositionSheet(const Arguments& args, const QString& scale, const QString& rootText, const QString& systemText,
                     const Neck& neck, Paper paper, const std::string& title, QTextStream& err)
{
    // A position sheet takes neither option, so they are refused instead of being ignored.
    if (args.value("--frets") || args.value("--labels"))
        throw UsageError(QStringLiteral("--frets and --labels do not go with --positions"));
    const auto system = parsePositionSystem(systemText.toStdString());
    if (!system)
        throw UsageError(QStringLiteral("unknown position system %1 (3nps, 2nps or caged)").arg(quoted(systemText)));
    PositionSheetRequest request;
    request.scale = scale.toStdString();
    request.root = readRootArgument(rootText, readNaming(args));
    request.neck = neck;
    request.system = *system;
    request.paper = paper;
    // A present reason means this system cannot lay out the scale on this neck; the error is
    // prefixed with the system's word.
    if (const auto reason = positionsUnavailable(*system, catalogueScale(request.scale, request.root), neck))
        throw UsageError(QStringLiteral("%1: %2").arg(toQString(positionSystemWord(*system)), toQString(*reason)));
    // The output is read only after the system and scale checks, so those errors come first.
    const Output output = readOutput(args, {DocumentFormat::Pdf, DocumentFormat::Svg});
    PositionSheet sheet = positionSheet(request);
    // A user title is put in front: "TITLE - " followed by the sheet's own title.
    if (!title.empty())
        sheet.title = title + " - " + sheet.title;
    Document document;
    document.pageSize = paperSize(paper);
    document.title = toQString(sheet.title);
    // The lambda keeps its own copy of the sheet.
    document.paint = [sheet](QPainter& painter, int) { paintPositionSheet(painter, sheet); };
    return writeDocument(document, output, 1, err);
}

int runSheet(const Arguments& args, QTextStream&, QTextStream& err)
{
    const Neck neck = readNeckArguments(args);
    // Without --paper the page is A4; any name paperFromName does not know is refused.
    const Paper paper = [&] {
        const auto name = args.value("--paper");
        if (!name)
            return Paper::A4;
        const auto paper = paperFromName(name->toStdString());
        if (!paper)
            throw UsageError(QStringLiteral("bad paper %1 (a4 or letter)").arg(quoted(*name)));
        return *paper;
    }();
    const std::string title = args.value("--title").value_or(QString()).toStdString();
    const QStringList words = args.positionals();

    Document document;
    document.pageSize = paperSize(paper);
    // With --scale the single positional word is the ROOT, and no chord boxes are made.
    if (const auto scale = args.value("--scale")) {
        // An empty formula is what marks the name as an unknown scale.
        if (scaleFormula(scale->toStdString()).empty())
            throw UsageError(QStringLiteral("unknown scale %1 (names are exact and case-sensitive; 'fretlore scale "
                                            "--help' lists them)")
                                 .arg(quoted(*scale)));
        if (words.size() != 1)
            throw UsageError(QStringLiteral("sheet --scale NAME takes one ROOT (got %1 arguments)").arg(words.size()));
        if (const auto system = args.value("--positions"))
            return runPositionSheet(args, *scale, words.front(), *system, neck, paper, title, err);
        ScaleSheetRequest request;
        request.scale = scale->toStdString();
        request.root = readRootArgument(words.front(), readNaming(args));
        request.neck = neck;
        request.paper = paper;
        request.naming = readNaming(args);
        // Without --frets the request keeps its own fret range.
        if (const auto frets = args.value("--frets"))
            std::tie(request.firstFret, request.lastFret) = readFrets(*frets, neck.lastFret());
        // "fingers" is a chord-box label, so a scale sheet accepts only notes or degrees.
        if (const auto labels = args.value("--labels")) {
            if (*labels != QLatin1String("notes") && *labels != QLatin1String("degrees"))
                throw UsageError(QStringLiteral("bad labels %1 for a scale (notes or degrees)").arg(quoted(*labels)));
            request.labels = *labels == QLatin1String("notes") ? ScaleLabels::Notes : ScaleLabels::Degrees;
        }
        const Output output = readOutput(args, {DocumentFormat::Pdf, DocumentFormat::Svg});
        ScaleSheet sheet = scaleSheet(request);
        if (!title.empty())
            sheet.title = title + " - " + sheet.title;
        document.title = toQString(sheet.title);
        document.paint = [sheet](QPainter& painter, int) { paintScaleSheet(painter, sheet); };
        return writeDocument(document, output, 1, err);
    }

    // The chord branch needs at least one word; CHORD is declared optional only so that --scale
    // can reuse it for its ROOT.
    if (words.isEmpty())
        throw UsageError(QStringLiteral("sheet: no chord given; usage: fretlore sheet CHORD... -o FILE or "
                                        "fretlore sheet --scale NAME ROOT -o FILE"));
    if (args.value("--frets"))
        throw UsageError(QStringLiteral("--frets goes with --scale only"));
    // Too many chords is refused with a count, so no boxes are silently left out.
    if (words.size() > kMostSheetChords)
        throw UsageError(formatMessage(QStringLiteral("sheet: %1 chords given; a sheet holds at most %2"),
                                       int(words.size()), kMostSheetChords));
    ChordSheet sheet;
    sheet.title = title;
    sheet.paper = paper;
    const DiagramLabels labels = readLabels(args);
    // Each word becomes a box through sheetBox, in the order given, and the first bad word stops
    // the command.
    for (const QString& word : words)
        sheet.boxes.push_back(sheetBox(word, neck, labels, readNaming(args)));
    return writeChordSheet(sheet, args, err);
}

} // namespace

// Chord sheets can be written only as PDF or SVG; chordSheetDocument does the page layout.
int writeChordSheet(const ChordSheet& sheet, const Arguments& args, QTextStream& err)
{
    const Output output = readOutput(args, {DocumentFormat::Pdf, DocumentFormat::Svg});
    return writeDocument(chordSheetDocument(sheet), output, 1, err);
}

// Same output path as writeChordSheet, for bar sheets, with the pixel ratio fixed at 1.
int writeBarSheet(const BarSheet& sheet, const Arguments& args, QTextStream& err)
{
    const Output output = readOutput(args, {DocumentFormat::Pdf, DocumentFormat::Svg});
    return writeDocument(barSheetDocument(sheet), output, 1, err);
}

// The -o entries fill in min 0, max -1 (not a number) and no group so that they can set required
// to true, which makes readArguments refuse a line without -o.
std::vector<Command> diagramCommands()
{
    return {
        {.name = "diagram",
         .summary = "A chord box (SVG, PNG or PDF) of a chord type on a root.",
         .positionals = {{"KEY"}, {"ROOT"}},
         .options = {{"--voicing", "LINE", "the voicing, lowest string first (default: the first of the Chords list)"},
                     {"--fretboard", "N", "fretboard type 0 to 8 (default 0)"},
                     {"--tuning", "T", kTuningHelp},
                     kCapoOption,
                     kNamesOption,
                     {"--left", "", "mirrored for a left-handed player"},
                     {"--labels", "fingers|notes|degrees", "what the dots say (default fingers)"},
                     {"--pixel-ratio", "R", "pixels per point of a PNG, 1 to 4 (default 1)"},
                     {"-o", "FILE", "the file, .svg, .png or .pdf", 0, -1, {}, true}},
         .description = "The box is drawn from the nut, or from its lowest fret (\"5fr\") when the shape does not fit\n"
                        "there; with a capo it reads as a capo chart. Without --voicing, the first voicing of the\n"
                        "\"Chords\" list that the neck plays. 'fretlore generate --help' lists the chord type keys.",
         .run = runDiagram},
        {.name = "sheet",
         .summary = "A printable page of chord boxes, or a scale on the neck with its formula (PDF or SVG).",
         .positionals = {{"CHORD", true, false, true}},
         .options = {{"--paper", "a4|letter", "the paper (default a4)"},
                     {"--title", "TEXT", "the title over the page"},
                     {"--scale", "NAME", "a scale sheet: NAME on the one ROOT given in place of chords"},
                     {"--frets", "A-B", "the frets of a scale sheet (default 0-12)"},
                     {"--positions", "SYSTEM", "3nps, 2nps or caged: every position of the scale as a box with fingers"},
                     {"--labels", "KIND", "fingers, notes or degrees on chord boxes; notes or degrees on a scale"},
                     {"--fretboard", "N", "fretboard type 0 to 8 (default 0)"},
                     {"--tuning", "T", kTuningHelp},
                     kCapoOption,
                     kNamesOption,
                     {"-o", "FILE", "the file, .pdf or .svg (an SVG stacks the pages)", 0, -1, {}, true}},
         .description =
             "A CHORD is a chord name as the program writes it (C, Am7, #Fm7b5, bBmaj7; C#m7 and Bbmaj7 too),\n"
             "optionally followed by @ and a voicing: C@x32010, \"Em7@0 2 2 0 3 0\". Without a voicing, the\n"
             "first of the \"Chords\" list. Up to 24 boxes a page, 4 across and 6 down, in reading order.\n"
             "With --scale NAME ROOT --positions SYSTEM: every position of the system, numbered from the root\n"
             "(see 'fretlore positions --help'), as boxes with their fingers, three across.",
         .run = runSheet},
    };
}

} // namespace fretlore::cli
