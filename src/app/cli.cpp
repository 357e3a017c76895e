#include "app/cli.h"

#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/note_input.h"
#include "music/pitch.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <functional>

#if __has_include("app/commands/sound_commands.h")
#include "app/commands/sound_commands.h"
#define FRETLORE_HAVE_SOUND_COMMANDS 1
#endif
#if __has_include("app/commands/render_command.h")
#include "app/commands/render_command.h"
#define FRETLORE_HAVE_RENDER_COMMAND 1
#endif
#if __has_include("app/commands/chord_commands.h")
#include "app/commands/chord_commands.h"
#define FRETLORE_HAVE_CHORD_COMMANDS 1
#endif
#if __has_include("app/commands/scale_commands.h")
#include "app/commands/scale_commands.h"
#define FRETLORE_HAVE_SCALE_COMMANDS 1
#endif

namespace fretlore::cli {

namespace {

using Runner = std::function<int(const QStringList&, QTextStream&, QTextStream&)>;

struct Command {
    const char* name;
    const char* usage;
    const char* summary;
    Runner run; // empty: that part of the program is not built yet
};

std::string toStd(const QString& s) { return s.toStdString(); }

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

bool wantsHelp(const QStringList& args)
{
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

bool expectPositional(const QStringList& args, int count, const char* usage, QTextStream& err)
{
    for (const auto& a : args)
        if (a.startsWith(QLatin1String("--"))) {
            usageError(err, QStringLiteral("unknown option %1; usage: fretlore %2").arg(a, QLatin1String(usage)));
            return false;
        }
    if (args.size() != count) {
        usageError(err, QStringLiteral("usage: fretlore %1").arg(QLatin1String(usage)));
        return false;
    }
    return true;
}

const std::vector<Command>& commands();

int printUsage(const Command& command, QTextStream& out)
{
    out << "usage: fretlore " << command.usage << "\n" << command.summary << "\n";
    return 0;
}

const Command* findCommand(const QString& name)
{
    for (const auto& c : commands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

int withHelp(const char* name, const QStringList& args, QTextStream& out, const std::function<int()>& body)
{
    if (wantsHelp(args))
        return printUsage(*findCommand(QLatin1String(name)), out);
    return body();
}

const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {
        {"spell", "spell FORMULA ROOT", "The formula spelled on the root, notes joined with \",\".", runSpell},
        {"key", "key NOTES ROOT", "The interval key of the note list above the root, e.g. 1,5,8,", runKey},
        {"steps", "steps NOTES ROOT",
         "The successive half-steps of the notes above the root, then those steps as degrees.", runSteps},
        {"octaves", "octaves [--tuning T]", "The octave of frets 0 to 24 on each string slot, slot 1 first.",
         runOctaves},
#ifdef FRETLORE_HAVE_CHORD_COMMANDS
        {"generate", "generate KEY ROOT", "The raw voicing lines the template generator yields for a chord type.",
         runGenerate},
        {"voicings", "voicings KEY ROOT [--plus] [--fretboard N] [--tuning T]",
         "The position grid of the chord page after the whole voicing pipeline.", runVoicings},
#else
        {"generate", "generate KEY ROOT", "The raw voicing lines the template generator yields for a chord type.", {}},
        {"voicings",
         "voicings KEY ROOT [--plus] [--fretboard N] [--tuning T]",
         "The position grid of the chord page after the whole voicing pipeline.",
         {}},
#endif
        {"chord-name", "chord-name NOTES ROOT [--all]", "The chord name of a note list on a root.", {}},
        {"find-chord",
         "find-chord FRETS [--fretboard N] [--tuning T]",
         "The chord names of a fingering for every played string.",
         {}},
#ifdef FRETLORE_HAVE_SCALE_COMMANDS
        {"scale", "scale NAME ROOT", "The scale formula panel and the equivalent scales.", runScale},
        {"scale-chords", "scale-chords NAME ROOT [--all]", "The chords that fit a scale on a root.", runScaleChords},
#else
        {"scale", "scale NAME ROOT", "The scale formula panel and the equivalent scales.", {}},
        {"scale-chords", "scale-chords NAME ROOT [--all]", "The chords that fit a scale on a root.", {}},
#endif
        {"find-scale", "find-scale NOTES", "The scales that consist of exactly these notes, for every root.", {}},
#ifdef FRETLORE_HAVE_SOUND_COMMANDS
        {"devices", "devices", "The MIDI output list, item 0 first.", runDevices},
        {"play",
         "play STRING [--device I] [--events] [--wav FILE] [--instrument N] [--duration N] [--volume N] [--sustain] "
         "[--loops N]",
         "Plays a note string, prints its MIDI events, or renders it into a WAV file.", runPlay},
#else
        {"devices", "devices", "The MIDI output list, item 0 first.", {}},
        {"play",
         "play STRING [--device I] [--events] [--wav FILE] [--instrument N] [--duration N] [--volume N] [--sustain] "
         "[--loops N]",
         "Plays a note string, prints its MIDI events, or renders it into a WAV file.",
         {}},
#endif
#ifdef FRETLORE_HAVE_RENDER_COMMAND
        {"render",
         "render [--fretboard N] [--tuning T] [--left] [--style dots|notes|degrees] [--root R] [--voicing LINE | "
         "--scale NAME | --notes LIST] [--no-keyboard] -o FILE",
         "Draws the fretboard view as the window shows it into a PNG or JPEG file.", runRender},
#else
        {"render",
         "render [--fretboard N] [--tuning T] [--left] [--style dots|notes|degrees] [--root R] [--voicing LINE | "
         "--scale NAME | --notes LIST] [--no-keyboard] -o FILE",
         "Draws the fretboard view as the window shows it into a PNG or JPEG file.",
         {}},
#endif
    };
    return table;
}

void printHelp(QTextStream& out)
{
    out << "Fretlore " << FRETLORE_VERSION << ", a fretboard reference for guitar and bass.\n\n"
        << "usage: fretlore                 start the window\n"
        << "       fretlore COMMAND [ARGS]  run one command and exit\n\n"
        << "commands:\n";
    for (const auto& c : commands())
        out << "  " << QString::fromLatin1(c.name).leftJustified(13) << c.summary << "\n";
    out << "\nNotes are written \"#C\" or \"C#\", \"bB\" or \"Bb\". A tuning is seven comma-separated entries, "
           "the highest string first, \"x\" for an absent string, e.g. E,B,G,D,A,D,x.\n"
        << "fretlore COMMAND --help describes one command.\n";
}

} // namespace

int usageError(QTextStream& err, const QString& message)
{
    err << "fretlore: " << message << "\n";
    err.flush();
    return 2;
}

std::optional<std::string> readRootArgument(const QString& text, QTextStream& err)
{
    const auto root = readRoot(toStd(text));
    if (!root)
        usageError(err, QStringLiteral("unknown note \"%1\" (a root is one of C, #C, D, #D, E, F, #F, G, #G, A, #A, B, "
                                       "or the flats bD, bE, bG, bA, bB; C# and Bb are accepted too)")
                            .arg(text));
    return root;
}

std::optional<std::string> readNoteListArgument(const QString& text, QTextStream& err)
{
    const auto notes = readNoteList(toStd(text));
    if (!notes)
        usageError(
            err,
            QStringLiteral("bad note list \"%1\" (comma-separated note names such as bB,D,F or Bb,D,F)").arg(text));
    return notes;
}

std::optional<int> readFretboardArgument(const QString& text, QTextStream& err)
{
    bool ok = false;
    const int type = text.toInt(&ok);
    if (!ok || type < 0 || type >= kFretboardTypeCount) {
        usageError(err, QStringLiteral("bad fretboard type \"%1\" (a number 0 to 8: 0-5 six-string guitars, 6 bass, "
                                       "7 five-string bass, 8 seven-string guitar)")
                            .arg(text));
        return std::nullopt;
    }
    return type;
}

std::optional<std::string> readTuningArgument(const QString& text, QTextStream& err)
{
    if (text.startsWith(QLatin1String("row:"))) {
        usageError(err, QStringLiteral("tuning catalogue rows are not available yet; give the tuning as seven entries, "
                                       "highest string first, e.g. E,B,G,D,A,D,x"));
        return std::nullopt;
    }
    const auto tuning = readTuningString(toStd(text));
    if (!tuning)
        usageError(err, QStringLiteral("bad tuning \"%1\" (seven comma-separated entries, highest string first, each a "
                                       "note name or x, e.g. E,B,G,D,A,E,x)")
                            .arg(text));
    return tuning;
}

int runSpell(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return withHelp("spell", args, out, [&] {
        if (!expectPositional(args, 2, "spell FORMULA ROOT", err))
            return 2;
        const auto root = readRootArgument(args[1], err);
        if (!root)
            return 2;
        out << fromStd(join(spellFormula(toStd(args[0]), *root))) << "\n";
        return 0;
    });
}

namespace {

struct NotesAndRoot {
    std::string notes;
    std::string root;
};

// The NOTES ROOT pair of the interval commands.
std::optional<NotesAndRoot> readNotesAndRoot(const QStringList& args, const char* usage, QTextStream& err)
{
    if (!expectPositional(args, 2, usage, err))
        return std::nullopt;
    const auto notes = readNoteListArgument(args[0], err);
    if (!notes)
        return std::nullopt;
    const auto root = readRootArgument(args[1], err);
    if (!root)
        return std::nullopt;
    return NotesAndRoot{*notes, *root};
}

} // namespace

int runKey(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return withHelp("key", args, out, [&] {
        const auto input = readNotesAndRoot(args, "key NOTES ROOT", err);
        if (!input)
            return 2;
        out << fromStd(intervalKey(input->notes, input->root)) << "\n";
        return 0;
    });
}

int runSteps(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return withHelp("steps", args, out, [&] {
        const auto input = readNotesAndRoot(args, "steps NOTES ROOT", err);
        if (!input)
            return 2;
        const std::string steps = successiveHalfSteps(input->notes, input->root);
        out << fromStd(steps) << "\n" << fromStd(halfStepsToDegrees(steps)) << "\n";
        return 0;
    });
}

int runOctaves(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return withHelp("octaves", args, out, [&] {
        std::string tuning(kStandardTuning);
        for (int i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--tuning") && i + 1 < args.size()) {
                const auto parsed = readTuningArgument(args[++i], err);
                if (!parsed)
                    return 2;
                tuning = *parsed;
            } else {
                return usageError(err, QStringLiteral("usage: fretlore octaves [--tuning T]"));
            }
        }
        FretboardModel model;
        model.setTuning(tuning);
        const auto entries = parseTuning(tuning);
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            QString row;
            if (entries[static_cast<std::size_t>(slot - 1)] == "x")
                row = QString(kOctaveFrets, QLatin1Char('-'));
            else
                for (int fret = 0; fret < kOctaveFrets; ++fret)
                    row += QString::number(model.octaveAt(slot, fret));
            out << row << "\n";
        }
        return 0;
    });
}

int dispatch(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty())
        return usageError(err, QStringLiteral("no command given; try fretlore --help"));
    const QString& word = args.front();
    if (word == QLatin1String("--help") || word == QLatin1String("-h") || word == QLatin1String("help")) {
        printHelp(out);
        return 0;
    }
    if (word == QLatin1String("--version")) {
        out << "fretlore " << FRETLORE_VERSION << "\n";
        return 0;
    }
    const Command* command = findCommand(word);
    if (command == nullptr)
        return usageError(err, QStringLiteral("unknown command \"%1\"; try fretlore --help").arg(word));
    const QStringList rest = args.mid(1);
    if (!command->run) {
        if (wantsHelp(rest))
            return printUsage(*command, out);
        return usageError(err, QStringLiteral("the %1 command is not available in this version yet").arg(word));
    }
    try {
        return command->run(rest, out, err);
    } catch (const std::exception& e) {
        err << "fretlore: " << e.what() << "\n";
        return 2;
    }
}

bool wanted(int argc, char** /*argv*/) { return argc > 1; }

namespace {

// Commands print their own one-line errors; Qt's chatter about the environment stays out of stderr.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "fretlore: %s\n", qPrintable(message));
}

} // namespace

int run(int argc, char** argv)
{
    // Commands never open a window; pictures are drawn offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    // Qt would take options such as --style for itself: the application sees only the program name.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = dispatch(args, out, err);
    out.flush();
    err.flush();
    return status;
}

} // namespace fretlore::cli
