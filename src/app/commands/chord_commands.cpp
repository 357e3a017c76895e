#include "app/commands/chord_commands.h"

#include "app/cli.h"
#include "chords/chart_store.h"
#include "chords/positions.h"
#include "chords/voicings.h"
#include "fretboard/display_state.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/chords.h"
#include "music/note_input.h"

#include <optional>
#include <string>

namespace fretlore::cli {

namespace {

constexpr int kBadCommandLine = 2;

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

int fail(QTextStream& err, const QString& message)
{
    err << "fretlore: " << message << "\n";
    err.flush();
    return kBadCommandLine;
}

void printChordKeys(QTextStream& out)
{
    out << "Chord type keys (exact, letter case included), by family:\n";
    for (const ChordFamily& family : chordFamilies()) {
        out << "  " << text(family.title) << ":";
        for (const std::string_view suffix : family.suffixes)
            out << " T" << text(suffix);
        out << "\n";
    }
}

struct ChordArguments {
    std::string key;
    std::string root;
    bool plus = false;
    int fretboard = 0;
    std::optional<std::string> tuning;
};

// Reads KEY ROOT and the options the command allows; on a bad command line writes the error line and
// returns nothing.
std::optional<ChordArguments> readArguments(const QStringList& args, const QString& command, bool allowOptions,
                                            QTextStream& err)
{
    const QString accepted =
        allowOptions ? QStringLiteral("--plus, --fretboard N, --tuning T, --help") : QStringLiteral("--help");
    ChordArguments parsed;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            positional << arg;
            continue;
        }
        const bool takesValue = arg == QLatin1String("--fretboard") || arg == QLatin1String("--tuning");
        if (!allowOptions || (arg != QLatin1String("--plus") && !takesValue)) {
            fail(err, QStringLiteral("%1: unknown option \"%2\" (accepted: %3)").arg(command, arg, accepted));
            return std::nullopt;
        }
        if (arg == QLatin1String("--plus")) {
            parsed.plus = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            fail(err, QStringLiteral("%1: %2 needs a value").arg(command, arg));
            return std::nullopt;
        }
        const QString value = args[++i];
        if (arg == QLatin1String("--fretboard")) {
            const auto type = readFretboardArgument(value, err);
            if (!type)
                return std::nullopt;
            parsed.fretboard = *type;
        } else {
            const auto tuning = readTuningArgument(value, err);
            if (!tuning)
                return std::nullopt;
            parsed.tuning = *tuning;
        }
    }
    if (positional.size() != 2) {
        fail(err, QStringLiteral("%1: expected a chord type key and a root, e.g. %1 Tmaj C (got %2 arguments)")
                      .arg(command)
                      .arg(positional.size()));
        return std::nullopt;
    }
    parsed.key = positional[0].toStdString();
    if (!isChordKey(parsed.key)) {
        fail(err, QStringLiteral("unknown chord type \"%1\" (a key is \"T\" followed by the suffix, e.g. Tmaj, Tm7, "
                                 "T7#9; 'fretlore %2 --help' lists them)")
                      .arg(positional[0], command));
        return std::nullopt;
    }
    const auto root = readRootArgument(positional[1], err);
    if (!root)
        return std::nullopt;
    parsed.root = *root;
    return parsed;
}

} // namespace

int runGenerate(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.contains(QLatin1String("--help"))) {
        out << "usage: fretlore generate KEY ROOT\n"
            << "The raw voicing lines the template generator yields for the chord type on the root, in order,\n"
            << "lowest string first, one blank after every token; duplicates stay.\n";
        printChordKeys(out);
        return 0;
    }
    const auto parsed = readArguments(args, QStringLiteral("generate"), false, err);
    if (!parsed)
        return kBadCommandLine;
    for (const std::string& line : generateVoicings(parsed->key, parsed->root))
        out << text(line) << "\n";
    return 0;
}

int runVoicings(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.contains(QLatin1String("--help"))) {
        out << "usage: fretlore voicings KEY ROOT [--plus] [--fretboard N] [--tuning T]\n"
            << "The position grid of the Chords page (--plus: the \"Chords +\" page) after the whole voicing\n"
            << "pipeline, open-string voicings first: open<TAB>LABEL<TAB>LINE or barre<TAB>LABEL<TAB>LINE.\n"
            << "--fretboard N: fretboard type 0 to 8 (default 0). --tuning T: seven comma-separated entries,\n"
            << "highest string first, x for an absent string (default: the first tuning for the fretboard).\n";
        printChordKeys(out);
        return 0;
    }
    const auto parsed = readArguments(args, QStringLiteral("voicings"), true, err);
    if (!parsed)
        return kBadCommandLine;

    FretboardModel model;
    model.setTuning(parsed->tuning ? *parsed->tuning
                                   : std::string(standardTuning(fretboardType(parsed->fretboard).category)));
    // The chart store carries no charts yet, so "Chords +" shows the generated voicings.
    const MemoryChartStore charts;
    const PositionGrid grid = chordPositions(parsed->key, parsed->root, parsed->plus, charts, parsed->fretboard, model);
    for (std::size_t i = 0; i < grid.ordered.size(); ++i) {
        const bool open = i < grid.openLabels.size();
        const std::string& label = open ? grid.openLabels[i] : grid.barreLabels[i - grid.openLabels.size()];
        out << (open ? "open" : "barre") << "\t" << text(label) << "\t" << text(grid.ordered[i]) << "\n";
    }
    return 0;
}

} // namespace fretlore::cli
