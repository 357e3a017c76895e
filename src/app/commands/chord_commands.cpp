/*
 * Implements the chord commands `generate`, `voicings`, `fingers` and `chart`, each printing plain
 * text to out. A runner reads its chord key and root (or a voicing line and a neck) through the
 * shared readers. It then asks the chord library for raw voicings, a position grid, a hand
 * fingering or stored chart lines, and writes one result per line. storedCharts builds the
 * built-in chart store on its first call and hands the same store to every later caller, including
 * the diagram commands. chordCommands declares all four commands in one table, so argument reading
 * and help text come from the same declaration.
 */
#include "app/commands/chord_commands.h"

#include "app/commands/readers.h"
#include "chords/chart_store.h"
#include "chords/hand.h"
#include "chords/positions.h"
#include "chords/qt/built_in_charts.h"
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

// The moreHelp hook of the key-taking commands prints each family's suffixes with a "T" in front,
// so every word shown has the key form that readChordKey's error message describes: suffix "m7" is
// printed as "Tm7".
void printChordKeys(QTextStream& out)
{
    out << "Chord type keys (exact, letter case included), by family:\n";
    for (const ChordFamily& family : chordFamilies()) {
        out << "  " << toQString(family.title) << ":";
        for (const std::string_view suffix : family.suffixes)
            out << " T" << toQString(suffix);
        out << "\n";
    }
}

// KEY is declared non-optional, so readArguments has already thrown unless a word was given, and
// dereferencing the positional cannot hit nullopt. The command name only picks which command's
// --help the error points to.
std::string readChordKey(const Arguments& args, std::string_view command)
{
    const QString key = *args.positional("KEY");
    if (!isChordKey(key.toStdString()))
        throw UsageError(QStringLiteral("unknown chord type %1 (a key is \"T\" followed by the suffix, e.g. Tmaj, Tm7, "
                                        "T7#9; 'fretlore %2 --help' lists them)")
                             .arg(quoted(key), toQString(command)));
    return key.toStdString();
}

// Prints the generator's lines in the order it yields them, with no filtering; err is unused
// because no failure here is reported at run time.
int runGenerate(const Arguments& args, QTextStream& out, QTextStream&)
{
    const std::string key = readChordKey(args, "generate");
    const std::string root = readRootArgument(*args.positional("ROOT"), readNaming(args));
    for (const Voicing& voicing : generateVoicings(key, root))
        out << toQString(voicing.line()) << "\n";
    return kSuccess;
}

int runVoicings(const Arguments& args, QTextStream& out, QTextStream&)
{
    const std::string key = readChordKey(args, "voicings");
    const std::string root = readRootArgument(*args.positional("ROOT"), readNaming(args));
    // The neck carries the fretboard type, tuning and capo; the grid below needs its type and its
    // model.
    const Neck neck = readNeckArguments(args);

    const FretboardModel model = neck.model();
    // --plus picks the "Chords +" page's grid instead of the plain "Chords" page.
    const PositionGrid grid =
        chordPositions(key, root, args.flag("--plus"), storedCharts(), neck.fretboardType(), model);
    // grid.ordered lists the open-string voicings first and then the barre ones. The first
    // openLabels.size() entries take their label from openLabels, and the rest from barreLabels at
    // an offset. With 3 open labels, i = 4 prints "barre" and barreLabels[1].
    for (std::size_t i = 0; i < grid.ordered.size(); ++i) {
        const bool open = i < grid.openLabels.size();
        const std::string& label = open ? grid.openLabels[i] : grid.barreLabels[i - grid.openLabels.size()];
        out << (open ? "open" : "barre") << "\t" << toQString(label) << "\t" << toQString(grid.ordered[i].line()) << "\n";
    }
    return kSuccess;
}

int runChart(const Arguments& args, QTextStream& out, QTextStream&)
{
    const std::string key = readChordKey(args, "chart");
    const std::string root = readRootArgument(*args.positional("ROOT"), readNaming(args));
    for (const std::string& line : storedCharts().chart(key, root))
        out << toQString(line) << "\n";
    return kSuccess;
}

// The fingers lowest string first, then a line for each barre: its fret and the strings it covers,
// the lowest first ("barre 1 6-1").
int runFingers(const Arguments& args, QTextStream& out, QTextStream& err)
{
    // The voicing's frets are bounded by the neck's last fret, and the suffix names the fretboard
    // type in any range error.
    const Neck neck = readNeckArguments(args);
    const QString line = *args.positional("LINE");
    const Voicing voicing = readVoicingArgument(line, neck.lastFret(),
                                                QStringLiteral(" of fretboard %1").arg(neck.fretboardType()));
    std::vector<int> frets;
    try {
        // A shape that cannot be placed on this neck is a bad command line, so ShapeError becomes
        // a UsageError (exit 2) rather than a run failure.
        frets = shapeOnNeck(voicing, neck);
    } catch (const ShapeError& e) {
        throw UsageError(QStringLiteral("the voicing %1 does not fit: %2").arg(quoted(line), QString::fromStdString(e.what())));
    }
    // The fingering is worked out with the capo; nullopt means no four-finger hand holds the
    // shape, which the command reports as exit 1, as its help text says.
    const std::optional<HandFingering> hand = fingerShape(frets, neck.capo());
    if (!hand)
        return fail(err, QStringLiteral("no four-finger fingering"), kRunFailure);
    QStringList fingers;
    for (std::size_t s = 0; s < frets.size(); ++s)
        fingers << (frets[s] < 0 ? QStringLiteral("x") : QString::number(hand->fingers[s]));
    out << fingers.join(QLatin1Char(' ')) << "\n";
    // Barre ends are board slots; subtracting them from the board's last slot gives the string
    // number printed. The printed fret adds the capo, so it is absolute like the voicing lines.
    const int lowestSlot = neck.board().lastSlot;
    for (const HandBarre& barre : hand->barres)
        out << "barre " << barre.fret + neck.capo() << " " << lowestSlot - barre.first << "-" << lowestSlot - barre.last
            << "\n";
    return kSuccess;
}

} // namespace

// The function-local static is built on the first call only; later calls, from any command of the
// run, return the same store.
const ChartStore& storedCharts()
{
    static const auto store = builtInChartStore();
    return *store;
}

// Each entry binds its runner. The three key-taking commands also list the chord keys as moreHelp,
// while `fingers` takes a voicing line and shows none.
std::vector<Command> chordCommands()
{
    return {
        {.name = "generate",
         .summary = "The raw voicing lines the template generator yields for a chord type.",
         .positionals = {{"KEY"}, {"ROOT"}},
         .options = {kNamesOption},
         .description = "In order, lowest string first, one blank after every token; duplicates stay.",
         .moreHelp = printChordKeys,
         .run = runGenerate},
        {.name = "voicings",
         .summary = "The position grid of the chord page after the whole voicing pipeline.",
         .positionals = {{"KEY"}, {"ROOT"}},
         .options = {{"--plus", "", "the \"Chords +\" page"},
                     {"--fretboard", "N", "fretboard type 0 to 8 (default 0)"},
                     {"--tuning", "T", kTuningHelp},
                     kCapoOption,
                     kNamesOption},
         .description = "Open-string voicings first: open<TAB>LABEL<TAB>LINE or barre<TAB>LABEL<TAB>LINE.\n"
                        "Without --tuning, the first tuning listed for the fretboard. With a capo the labels count\n"
                        "from the capo and the lines keep absolute frets.",
         .moreHelp = printChordKeys,
         .run = runVoicings},
        {.name = "fingers",
         .summary = "The fingers a hand holds a voicing with, and its barres.",
         .positionals = {{"LINE"}},
         .options = {{"--fretboard", "N", "fretboard type 0 to 8 (default 0)"},
                     {"--tuning", "T", kTuningHelp},
                     kCapoOption,
                     kNamesOption},
         .description = "The fingers of the neck's strings, lowest string first (x muted, 0 open, 1 index to 4 little),\n"
                        "then one line a barre: barre FRET FIRST-LAST, strings numbered from the highest (1). A shape\n"
                        "no four-finger hand holds: \"no four-finger fingering\" and exit 1.",
         .run = runFingers},
        {.name = "chart",
         .summary = "The stored chord chart of a chord type on a root.",
         .positionals = {{"KEY"}, {"ROOT"}},
         .options = {kNamesOption},
         .description = "The chart text as stored, one line a line; nothing for an empty chart field or a chord type "
                        "without charts.",
         .moreHelp = printChordKeys,
         .run = runChart},
    };
}

} // namespace fretlore::cli
