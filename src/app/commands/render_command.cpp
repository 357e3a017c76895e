#include "app/commands/render_command.h"

#include "fretboard/drawing_state.h"
#include "app/cli.h"
#include "finders/qt/scale_drawing.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/jpeg_writer.h"
#include "fretboard/types.h"
#include "music/note_input.h"
#include "music/scales.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>

#include <optional>
#include <string>

namespace fretlore::cli {

namespace {

constexpr const char* kUsage = "render [--fretboard N] [--tuning T] [--left] [--style dots|notes|degrees] [--root R] "
                               "[--voicing LINE | --scale NAME | --notes LIST] [--no-keyboard] -o FILE";

// The strip sits above the view with one black row between them, as in the window.
constexpr int kStripHeight = 139;
constexpr int kStripGap = 1;

int fail(QTextStream& err, const QString& message, int status = 2)
{
    err << "fretlore: " << message << "\n";
    err.flush();
    return status;
}

enum class Content { None, Voicing, Scale, Notes };

struct Request {
    int fretboard = 0;
    std::optional<std::string> tuning;
    bool left = false;
    DotStyle style = DotStyle::Dots;
    std::string root = "C";
    Content content = Content::None;
    std::string value; // the voicing line, scale name or note list
    bool keyboard = true;
    QString output;
};

// A voicing line as the window takes it: "x" or a fret 0..24 per string, lowest string first.
bool validVoicing(const std::string& line)
{
    const TextList pieces = splitNonAlnum(line);
    if (pieces.empty() || pieces.size() > kSlotCount)
        return false;
    for (const auto& piece : pieces) {
        if (piece == "x")
            continue;
        if (piece.size() > 2 || piece.find_first_not_of("0123456789") != std::string::npos)
            return false;
        if (std::stoi(piece) > kMaxDrawnFret)
            return false;
    }
    return true;
}

// Parses the arguments; returns the exit status of a bad command line, or nullopt.
std::optional<int> parse(const QStringList& args, Request& r, QTextStream& err)
{
    bool haveRoot = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool takesValue = a == QLatin1String("--fretboard") || a == QLatin1String("--tuning") ||
                                a == QLatin1String("--style") || a == QLatin1String("--root") ||
                                a == QLatin1String("--voicing") || a == QLatin1String("--scale") ||
                                a == QLatin1String("--notes") || a == QLatin1String("-o");
        if (takesValue && i + 1 >= args.size())
            return fail(err, QStringLiteral("%1 needs a value; usage: fretlore %2").arg(a, QLatin1String(kUsage)));
        if (a == QLatin1String("--fretboard")) {
            const auto type = readFretboardArgument(args[++i], err);
            if (!type)
                return 2;
            r.fretboard = *type;
        } else if (a == QLatin1String("--tuning")) {
            const auto tuning = readTuningArgument(args[++i], err);
            if (!tuning)
                return 2;
            r.tuning = *tuning;
        } else if (a == QLatin1String("--left")) {
            r.left = true;
        } else if (a == QLatin1String("--no-keyboard")) {
            r.keyboard = false;
        } else if (a == QLatin1String("--style")) {
            const auto style = dotStyleFromName(args[++i].toStdString());
            if (!style)
                return fail(err, QStringLiteral("bad style \"%1\" (dots, notes or degrees)").arg(args[i]));
            r.style = *style;
        } else if (a == QLatin1String("--root") || !a.startsWith(QLatin1Char('-'))) {
            const QString value = a.startsWith(QLatin1Char('-')) ? args[++i] : a;
            if (haveRoot)
                return fail(err,
                            QStringLiteral("more than one root given; usage: fretlore %1").arg(QLatin1String(kUsage)));
            const auto root = readRootArgument(value, err);
            if (!root)
                return 2;
            r.root = *root;
            haveRoot = true;
        } else if (a == QLatin1String("--voicing") || a == QLatin1String("--scale") || a == QLatin1String("--notes")) {
            if (r.content != Content::None)
                return fail(err, QStringLiteral("give only one of --voicing, --scale and --notes"));
            const std::string value = args[++i].toStdString();
            if (a == QLatin1String("--voicing")) {
                if (!validVoicing(value))
                    return fail(err,
                                QStringLiteral("bad voicing \"%1\" (up to seven entries, lowest string first, each "
                                               "x or a fret 0 to 24, e.g. \"x 3 2 0 1 0\")")
                                    .arg(args[i]));
                r.content = Content::Voicing;
                r.value = value;
            } else if (a == QLatin1String("--scale")) {
                if (scaleFormula(value).empty())
                    return fail(err, QStringLiteral("unknown scale \"%1\" (a scale name as the Scales page lists it, "
                                                    "e.g. \"Major (Ionian)\" or Dorian)")
                                         .arg(args[i]));
                r.content = Content::Scale;
                r.value = value;
            } else {
                const auto notes = readNoteList(value);
                if (!notes || notes->empty())
                    return fail(err, QStringLiteral("bad note list \"%1\" (comma-separated note names such as bB,D,F "
                                                    "or Bb,D,F)")
                                         .arg(args[i]));
                r.content = Content::Notes;
                r.value = *notes;
            }
        } else if (a == QLatin1String("-o")) {
            r.output = args[++i];
        } else {
            return fail(err, QStringLiteral("unknown option %1; usage: fretlore %2").arg(a, QLatin1String(kUsage)));
        }
    }
    if (r.output.isEmpty())
        return fail(err, QStringLiteral("no output file; usage: fretlore %1").arg(QLatin1String(kUsage)));
    const QString lower = r.output.toLower();
    if (!lower.endsWith(QLatin1String(".png")) && !lower.endsWith(QLatin1String(".jpg")) &&
        !lower.endsWith(QLatin1String(".jpeg")))
        return fail(err, QStringLiteral("output file \"%1\" must end in .png, .jpg or .jpeg").arg(r.output));
    return std::nullopt;
}

// Draws as the window does: the options set as the Options page sets them, then one drawing.
QImage draw(const Request& r)
{
    DrawingState state;
    state.currentRoot = r.root;
    FretboardController controller(state, nullptr, nullptr);
    controller.options().setKeyboardShown(r.keyboard);
    controller.options().setLeftHanded(r.left);
    controller.options().setDotStyle(r.style);
    if (r.fretboard != 0)
        controller.chooseFretboardType(r.fretboard);
    if (r.tuning)
        state.model.setTuning(*r.tuning);
    // The whole neck at full strength, as after "r".
    state.display.rangeStart = 0;
    state.display.rangeEnd = state.fretboard.fretCount;

    switch (r.content) {
    case Content::None:
        state.page = Page::Chords;
        controller.showVoicing(kEmptyDisplayItem);
        break;
    case Content::Voicing:
        state.page = Page::Chords;
        controller.labelDrawnNotes(join(state.model.voicingNotes(r.value)));
        controller.showVoicing(r.value);
        break;
    case Content::Scale:
        state.page = Page::Scales;
        drawScale(controller, r.value);
        break;
    case Content::Notes:
        state.page = Page::Scales;
        controller.labelDrawnNotes(r.value);
        controller.drawNotes(r.value);
        break;
    }

    FretboardRenderer& renderer = controller.renderer();
    if (!r.keyboard)
        return renderer.view().copy();
    QImage picture(kViewWidth, kStripHeight + kStripGap + kViewHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.drawImage(0, 0, renderer.keyboardImage());
    p.drawImage(0, kStripHeight + kStripGap, renderer.view());
    return picture;
}

} // namespace

int runRender(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << "usage: fretlore " << kUsage << "\n"
            << "Draws the fretboard view as the window shows it into a PNG or JPEG file.\n";
        return 0;
    }
    Request request;
    if (const auto status = parse(args, request, err))
        return *status;

    const QImage picture = draw(request);

    QByteArray bytes;
    const QString lower = request.output.toLower();
    if (lower.endsWith(QLatin1String(".png"))) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG"))
            return fail(err, QStringLiteral("cannot encode the picture as PNG"), 1);
    } else {
        bytes = encodeJpeg(picture, 90);
    }
    // Written beside the target and renamed over it, so that a failure leaves no partial file.
    QSaveFile file(request.output);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(err, QStringLiteral("cannot write \"%1\": %2").arg(request.output, file.errorString()), 1);
    return 0;
}

} // namespace fretlore::cli
