/*
 * Implements `fretlore render`: readRequest turns the command line into a Request, draw replays it
 * on a fresh DrawingState through a FretboardController in the steps the window takes, and
 * runRender writes the picture file. A bad command line throws UsageError from readRequest before
 * anything is drawn, and a file that cannot be written gives kRunFailure. --voicing, --scale and
 * --notes share the option group "content"; readRequest checks them in that order and keeps the
 * first one given.
 */
#include "app/commands/render_command.h"
#include "app/page.h"

#include "app/commands/readers.h"
#include "finders/qt/scale_drawing.h"
#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/picture_file.h"
#include "fretboard/types.h"
#include "music/note_input.h"
#include "music/scales.h"

#include <algorithm>
#include <optional>
#include <string>

namespace fretlore::cli {

namespace {

// What the neck carries: None draws it empty, the others match --voicing, --scale and --notes.
enum class Content { None, Voicing, Scale, Notes };

// Defaults match a render with no options: root C, plain dots, keyboard strip shown, right-handed,
// pixel ratio 1.
struct Request {
    Neck neck;
    bool left = false;
    DotStyle style = DotStyle::Dots;
    std::string root = "C";
    Content content = Content::None;
    Voicing voicing;
    std::string scale;
    NoteList notes;
    bool keyboard = true;
    qreal pixelRatio = 1;
    QString output;
};

// Reads the request; throws UsageError for a bad command line.
Request readRequest(const Arguments& args)
{
    Request r;
    r.neck = readNeckArguments(args);
    r.left = args.flag("--left");
    r.keyboard = !args.flag("--no-keyboard");
    r.pixelRatio = readPixelRatio(args);
    if (const auto name = args.value("--style")) {
        const auto style = dotStyleFromName(name->toStdString());
        if (!style)
            throw UsageError(QStringLiteral("bad style %1 (dots, notes or degrees)").arg(quoted(*name)));
        r.style = *style;
    }
    const auto rootOption = args.value("--root");
    const auto rootWord = args.positional("ROOT");
    // A root can come from --root or from ROOT, but not both; the message repeats the usage line.
    if (rootOption && rootWord)
        throw UsageError(
            QStringLiteral("more than one root given; usage: fretlore %1").arg(usageLine(renderCommand())));
    // Either way the root is read in the --names naming and stored respelled sharp.
    if (rootOption || rootWord)
        r.root = readRootArgument(rootOption ? *rootOption : *rootWord, readNaming(args));

    if (const auto voicing = args.value("--voicing")) {
        // A voicing may not reach past the smaller of the neck's last fret and kMaxDrawnFret, so
        // every fret it names is on the drawn neck.
        const int fretCount = std::min(r.neck.lastFret(), kMaxDrawnFret);
        r.content = Content::Voicing;
        r.voicing =
            readVoicingArgument(*voicing, fretCount, QStringLiteral(" of fretboard %1").arg(r.neck.fretboardType()));
    } else if (const auto scale = args.value("--scale")) {
        // An empty formula is how scaleFormula marks an unknown name; it is checked here so the
        // error comes before drawing.
        if (scaleFormula(scale->toStdString()).empty())
            throw UsageError(QStringLiteral("unknown scale %1 (a scale name as the Scales page lists it, e.g. "
                                            "\"Major (Ionian)\" or Dorian)")
                                 .arg(quoted(*scale)));
        r.content = Content::Scale;
        r.scale = scale->toStdString();
    } else if (const auto list = args.value("--notes")) {
        r.content = Content::Notes;
        r.notes = readNoteListArgument(*list, readNaming(args));
    }

    r.output = *args.value("-o");
    // Only the suffix is checked here; whether the file can be written is found out after drawing.
    if (!isPictureFileName(r.output))
        throw UsageError(QStringLiteral("output file %1 must end in .png, .jpg or .jpeg").arg(quoted(r.output)));
    return r;
}

// Draws as the window does: the options set as the Options page sets them, then one drawing.
QImage draw(const Request& r)
{
    DrawingState state;
    FretboardController controller(state, nullptr, nullptr);
    controller.setRoot(r.root);
    controller.setPixelRatio(r.pixelRatio);
    controller.options().setKeyboardShown(r.keyboard);
    controller.options().setLeftHanded(r.left);
    controller.options().setDotStyle(r.style);
    // The type is set before the tuning is compared, so setTuning runs only when the requested
    // tuning differs from the one the state holds after the type is chosen.
    if (r.neck.fretboardType() != 0)
        controller.chooseFretboardType(r.neck.fretboardType());
    if (!(state.model.tuning() == r.neck.tuning()))
        controller.setTuning(r.neck.tuning());
    // The whole neck at full strength, as after "r".
    controller.setFretRange(0, state.fretboard.fretCount);

    // The Chords page's policy applies to an empty neck and to a voicing, the Scales page's to a
    // scale and to a note list.
    switch (r.content) {
    case Content::None:
        controller.setPolicy(pagePolicy(Page::Chords));
        controller.showVoicing(kEmptyDisplayItem);
        break;
    case Content::Voicing:
        controller.setPolicy(pagePolicy(Page::Chords));
        // Labels are set from the notes before those notes are drawn.
        controller.labelDrawnNotes(r.voicing);
        controller.showVoicing(r.voicing);
        break;
    case Content::Scale:
        controller.setPolicy(pagePolicy(Page::Scales));
        drawScale(controller, r.scale);
        break;
    case Content::Notes:
        controller.setPolicy(pagePolicy(Page::Scales));
        controller.labelDrawnNotes(r.notes);
        controller.drawNotes(r.notes);
        break;
    }

    // The keyboard flag also decides whether the picture includes the keyboard strip.
    return fretboardPicture(controller.renderer(), r.keyboard);
}

int runRender(const Arguments& args, QTextStream&, QTextStream& err)
{
    const Request request = readRequest(args);
    const QImage picture = draw(request);

    const QString failure = writePictureFile(picture, request.output);
    // An empty failure text means the file was written.
    if (!failure.isEmpty())
        return fail(err, QStringLiteral("cannot write %1: %2").arg(quoted(request.output), failure), kRunFailure);
    return kSuccess;
}

} // namespace

Command renderCommand()
{
    return {.name = "render",
            .summary = "Draws the fretboard view as the window shows it into a PNG or JPEG file.",
            .positionals = {{"ROOT", true}},
            .options = {{"--fretboard", "N", "fretboard type 0 to 8 (default 0)"},
                        {"--tuning", "T", kTuningHelp},
                        kCapoOption,
                        kNamesOption,
                        {"--left", "", "the left-handed view"},
                        {"--style", "dots|notes|degrees", "the dot style (default dots)"},
                        {"--root", "R", "the current root (default C)"},
                        {"--voicing", "LINE", "a voicing line, lowest string first", 0, -1, "content"},
                        {"--scale", "NAME", "a scale on the root", 0, -1, "content"},
                        {"--notes", "LIST", "a comma-separated note list", 0, -1, "content"},
                        {"--no-keyboard", "", "the fretboard view alone, without the keyboard strip"},
                        kPixelRatioOption,
                        {"-o", "FILE", "the picture file, .png, .jpg or .jpeg (JPEG at quality 90)", 0, -1, {}, true}},
            .run = runRender};
}

} // namespace fretlore::cli
