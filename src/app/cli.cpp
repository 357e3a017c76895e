/*
 * Runs the program's command-line mode: it gathers every command group into one table, finds the
 * command named by the first argument and runs it on the rest, turning thrown errors into one-line
 * messages and exit statuses. `run` makes Qt draw offscreen, lets only critical and fatal Qt
 * messages through, hides the arguments from Qt, then hands them to `dispatch`. The table is built
 * once, on first use, and lookup and help both read that same table.
 */
#include "app/cli.h"

#include "app/commands/chord_commands.h"
#include "app/commands/diagram_commands.h"
#include "app/commands/finder_commands.h"
#include "app/commands/listening_commands.h"
#include "app/commands/pitch_commands.h"
#include "app/commands/progression_command.h"
#include "app/commands/quiz_command.h"
#include "app/commands/render_command.h"
#include "app/commands/scale_commands.h"
#include "app/commands/readers.h"
#include "app/commands/sound_commands.h"
#include "app/commands/tuning_commands.h"
#include "app/version.h"

#include <QGuiApplication>

#include <exception>

namespace fretlore::cli {

namespace {

// Commands listed after the named one: the finders' commands, and those whose part of the program is
// not built yet (they are listed and describe themselves, and say so when run).
std::vector<Command> plannedCommands(std::string_view after)
{
    if (after == "voicings")
        return chordFinderCommands();
    if (after == "scale-chords")
        return {findScaleCommand()};
    return {};
}

std::vector<Command> allCommands()
{
    std::vector<Command> all;
    // Each command is pushed and then, at once, the commands planned after it, so the chord finder
    // commands sit right after voicings in the table and in the help list.
    auto add = [&all](std::vector<Command> more) {
        for (auto& command : more) {
            const std::string_view name = command.name;
            all.push_back(std::move(command));
            for (auto& planned : plannedCommands(name))
                all.push_back(std::move(planned));
        }
    };
    // The order of these calls is the order of the table, and so of the help listing.
    add(pitchCommands());
    add(chordCommands());
    add(scaleCommands());
    add(soundCommands());
    add(tuningCommands());
    add({renderCommand()});
    add({quizCommand()});
    add(diagramCommands());
    add(listeningCommands());
    add({progressionCommand()});
    return all;
}

const Command* findCommand(const QString& name)
{
    // Linear search by exact name; the first match wins, so a later command with the same name is
    // never reached.
    for (const auto& c : commands())
        if (name == toQString(c.name))
            return &c;
    return nullptr;
}

void printHelp(QTextStream& out)
{
    out << "Fretlore " << kVersion << ", a fretboard reference for guitar and bass.\n\n"
        << "usage: fretlore                 start the window\n"
        << "       fretlore COMMAND [ARGS]  run one command and exit\n"
        << "       fretlore --version       print the version\n\n"
        << "commands:\n";
    for (const auto& c : commands())
        out << "  " << toQString(c.name).leftJustified(13) << toQString(c.summary) << "\n";
    out << "\nNotes are written \"#C\" or \"C#\", \"bB\" or \"Bb\". A tuning is seven comma-separated entries, "
           "the highest string first, \"x\" for an absent string, e.g. E,B,G,D,A,D,x, or row:N of the tuning catalogue "
           "(fretlore tunings).\n"
        << "fretlore COMMAND --help describes one command.\n";
}

} // namespace

const std::vector<Command>& commands()
{
    // A function-local static, built on the first call only; the returned reference stays valid
    // for the rest of the program.
    static const std::vector<Command> table = allCommands();
    return table;
}

int dispatch(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty())
        return fail(err, QStringLiteral("no command given; try fretlore --help"));
    const QString& word = args.front();
    // Only the first word is checked here, so "help" works only as the command word itself.
    if (word == QLatin1String("--help") || word == QLatin1String("-h") || word == QLatin1String("help")) {
        printHelp(out);
        return kSuccess;
    }
    if (word == QLatin1String("--version")) {
        out << "fretlore " << kVersion << "\n";
        return kSuccess;
    }
    const Command* command = findCommand(word);
    if (command == nullptr)
        return fail(err, QStringLiteral("unknown command %1; try fretlore --help").arg(quoted(word)));
    const QStringList rest = args.mid(1);
    // Help is checked before `run`, so a command without a run function still describes itself.
    if (wantsHelp(rest)) {
        writeHelp(*command, out);
        return kSuccess;
    }
    if (!command->run)
        return fail(err, QStringLiteral("the %1 command is not available in this version yet").arg(word));
    // The catches are tried in order, so UsageError and RunError are matched before the general
    // std::exception; only RunError exits with kRunFailure.
    try {
        return command->run(readArguments(*command, rest), out, err);
    } catch (const UsageError& e) {
        return fail(err, QString::fromStdString(e.what()));
    } catch (const RunError& e) {
        return fail(err, QString::fromStdString(e.what()), kRunFailure);
    } catch (const std::exception& e) {
        return fail(err, QString::fromStdString(e.what()));
    }
}

// Any argument at all, even --version, selects command-line mode.
bool wanted(int argc, char** /*argv*/) { return argc > 1; }

namespace {

// Commands print their own one-line errors; Qt's chatter about the environment stays out of stderr.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        QTextStream err(stderr);
        fail(err, message);
    }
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
    // QGuiApplication keeps a reference to this count, so it is declared before `app` and outlives
    // it.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = dispatch(args, out, err);
    // The streams buffer their text; flushing writes it out before the status is returned.
    out.flush();
    err.flush();
    return status;
}

} // namespace fretlore::cli
