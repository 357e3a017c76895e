/*
 * Implements `scale`, `scale-chords` and `positions`, which print the Scales page's panels, the
 * Scale to Chords table and the scale's positions on a neck as plain text. Each command checks
 * NAME against the scale formula table through readScaleName and reads ROOT in the --names naming.
 * The finders always receive the root respelled sharp; under another naming the printed note names
 * are rebuilt from the formula and the root's own spelling. positions also reads a neck, a
 * position system and a numbering, refuses a combination positionsUnavailable gives a reason for,
 * and prints one block per position.
 */
#include "app/commands/scale_commands.h"

#include "app/commands/readers.h"
#include "finders/scale_chords.h"
#include "finders/scale_page.h"
#include "music/note_input.h"
#include "music/pitch.h"
#include "music/scales.h"
#include "positions/positions.h"

#include <algorithm>
#include <optional>
#include <string>

namespace fretlore::cli {

namespace {

// The moreHelp of all three commands, so each command's --help lists every scale name exactly as
// it must be typed.
void printScaleNames(QTextStream& out)
{
    out << "Scales (names are exact, blanks and letter case included):\n";
    for (const auto& entry : scaleFormulaTable())
        out << "  " << toQString(entry.name) << '\n';
}

// The name must match a table entry exactly; the message names the calling command so its --help
// is the one pointed to.
std::string readScaleName(const Arguments& args, std::string_view command)
{
    const QString name = *args.positional("NAME");
    if (scaleFormula(name.toStdString()).empty())
        throw UsageError(QStringLiteral("unknown scale %1 (names are exact and case-sensitive; 'fretlore %2 --help' "
                                        "lists them)")
                             .arg(quoted(name), toQString(command)));
    return name.toStdString();
}

int runScale(const Arguments& args, QTextStream& out, QTextStream&)
{
    const std::string name = readScaleName(args, "scale");
    const NoteNaming naming = readNaming(args);
    // rootNote keeps its written spelling for naming the notes; root, respelled sharp, is the form
    // the finders take.
    const Note rootNote = readRootNote(*args.positional("ROOT"), naming);
    const std::string root(rootNote.respelled(Spelling::Sharp).name());
    FormulaPanelRows panel = scaleFormulaPanel(name, root);
    // Under another naming only the panel's note row is rebuilt; the other rows stay as the finder
    // wrote them.
    if (naming != NoteNaming::Program)
        panel[kPanelNoteRow] = join(nameFormula(scaleFormula(name), rootNote, naming));
    for (const auto& row : panel)
        out << toQString(row) << '\n';
    out << "--\n";
    // A separator row becomes an empty line between the scales of two notes; each other row's note
    // is renamed in the chosen naming through nameRoot.
    for (const auto& row : equivalentScales(name, root)) {
        if (row.separator)
            out << '\n';
        else
            out << toQString(nameRoot(scaleFormula(row.scale), Note::fromName(row.note), naming)) << '\t'
                << toQString(row.scale) << '\n';
    }
    return kSuccess;
}

int runScaleChords(const Arguments& args, QTextStream& out, QTextStream&)
{
    const std::string name = readScaleName(args, "scale-chords");
    const NoteNaming naming = readNaming(args);
    const Note rootNote = readRootNote(*args.positional("ROOT"), naming);
    // --all widens the table from the twelve basic chord types to every type.
    const ScaleChordsTable table(name, std::string(rootNote.respelled(Spelling::Sharp).name()), args.flag("--all"));
    const TextList header = nameFormula(scaleFormula(name), rootNote, naming);
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            if (column > 0)
                out << '\t';
            // A chord takes its column's note as the scale spells it.
            const std::string& text = table.text(column, row);
            // Under the program's naming the table's text is printed as it is; row 0 holds the
            // scale's notes and is replaced by the header's names.
            if (naming == NoteNaming::Program)
                out << toQString(text);
            else if (row == 0)
                out << toQString(header.at(static_cast<std::size_t>(column)));
            else
                out << toQString(header.at(static_cast<std::size_t>(column)) +
                                 text.substr(text.size() >= 2 && (text[0] == '#' || text[0] == 'b') ? 2 : 1));
            // A chord whose notes all lie in the scale is marked by a trailing "*".
            if (table.fits(column, row))
                out << '*';
        }
        out << '\n';
    }
    return kSuccess;
}

int runPositions(const Arguments& args, QTextStream& out, QTextStream&)
{
    const std::string name = readScaleName(args, "positions");
    // Positions take the root respelled sharp, like the finders.
    const std::string root = readRootArgument(*args.positional("ROOT"), readNaming(args));
    const Neck neck = readNeckArguments(args);
    const PositionScale scale = catalogueScale(name, root);
    // Without --system the scale's own default applies; --system overrides it only if it parses.
    PositionSystem system = notesPerStringSystem(scale);
    if (const auto text = args.value("--system")) {
        const auto parsed = parsePositionSystem(text->toStdString());
        if (!parsed)
            throw UsageError(formatMessage(QStringLiteral("unknown position system %1 (3nps, 2nps or caged)"), quoted(*text)));
        system = *parsed;
    }
    PositionNumbering numbering = PositionNumbering::Root;
    if (const auto text = args.value("--numbering")) {
        const auto parsed = parsePositionNumbering(text->toStdString());
        if (!parsed)
            throw UsageError(formatMessage(QStringLiteral("unknown numbering %1 (root or neck)"), quoted(*text)));
        numbering = *parsed;
    }
    // A reason such as a system the neck cannot take ends the command before any output, prefixed
    // with the system's word.
    if (const auto reason = positionsUnavailable(system, scale, neck))
        throw UsageError(formatMessage(QStringLiteral("%1: %2"), positionSystemWord(system), *reason));
    const auto positions = scalePositions(scale, neck, system, numbering);
    const auto wanted = args.number("--position");
    // A wanted number that no position carries is refused, and the message gives the position
    // count so the valid range can be seen.
    if (wanted) {
        const bool found = std::any_of(positions.begin(), positions.end(),
                                       [&](const ScalePosition& p) { return p.number == *wanted; });
        if (!found)
            throw UsageError(formatMessage(QStringLiteral("no position %1 of %2 in %3 on this neck (it has %4)"),
                                           *wanted, quoted(toQString(name)), positionSystemWord(system),
                                           static_cast<int>(positions.size())));
    }
    // Blocks are separated by one empty line, with none before the first or after the last.
    bool first = true;
    for (const auto& position : positions) {
        if (wanted && position.number != *wanted)
            continue;
        if (!first)
            out << '\n';
        first = false;
        out << toQString(position.title()) << ": frets " << position.lowestFret << '-' << position.highestFret;
        // Only a capo high on a short neck leaves a position without room for all its notes.
        if (!position.complete)
            out << ", cut off by the end of the neck";
        out << '\n';
        for (const auto& string : position.strings) {
            // A string that a cut-off position leaves without notes still gets a line, with "-" in
            // place of frets.
            if (string.notes.empty()) {
                out << "string " << stringNumber(neck, string.slot) << ": -\n";
                continue;
            }
            QStringList frets;
            QStringList fingers;
            // Frets and fingers are collected in the same order, so the n-th finger belongs to the
            // n-th fret.
            for (const auto& note : string.notes) {
                frets << QString::number(note.fret);
                fingers << QString::number(note.finger);
            }
            out << "string " << stringNumber(neck, string.slot) << ": " << frets.join(' ') << "  fingers "
                << fingers.join(' ') << '\n';
        }
    }
    return kSuccess;
}

} // namespace

std::vector<Command> scaleCommands()
{
    return {
        {.name = "scale",
         .summary = "The scale formula panel and the equivalent scales.",
         .positionals = {{"NAME"}, {"ROOT"}},
         .options = {kNamesOption},
         .description = "Prints the scale's formula panel on the root (eight lines: caption, value, four times),\n"
                        "a line \"--\", then the equivalent scales as NOTE<TAB>SCALE, one empty line between\n"
                        "the scales of two notes. ROOT may be written #C or C#, bB or Bb.",
         .moreHelp = printScaleNames,
         .run = runScale},
        {.name = "scale-chords",
         .summary = "The chords that fit a scale on a root.",
         .positionals = {{"NAME"}, {"ROOT"}},
         .options = {{"--all", "", "every chord type instead of the twelve basic ones"}, kNamesOption},
         .description = "Prints the Scale to Chords table: first the scale's notes on the root (one column each),\n"
                        "then one line per chord type with the chord on each column's note, marked \"*\" when\n"
                        "all its notes are in the scale; cells are separated by TAB.",
         .moreHelp = printScaleNames,
         .run = runScaleChords},
        {.name = "positions",
         .summary = "The positions of a scale on the neck, with fingers.",
         .positionals = {{"NAME"}, {"ROOT"}},
         .options = {{"--system", "S", "3nps, 2nps or caged (default 3nps for six notes or more, else 2nps)"},
                     {"--position", "N", "only position N", 1, 12},
                     {"--numbering", "W", "root (default) or neck: how positions are numbered"},
                     {"--fretboard", "N", "fretboard type 0 to 8 (default 0)"},
                     {"--tuning", "T", kTuningHelp},
                     kCapoOption,
                     kNamesOption},
         .description =
             "Prints one block per position: a line naming it and its fret range, then one line per string,\n"
             "lowest string first: \"string 6: 3 5 7  fingers 1 2 4\" (finger 0: an open string or the capo).\n"
             "3nps and 2nps give each string 3 or 2 notes of the scale; position k starts on the k-th note of\n"
             "the scale at its lowest fret on the lowest string (an octave higher where a note would fall\n"
             "behind the nut or capo). caged gives the five shapes of the root's major or minor triad, six-string\n"
             "standard tuning only. Numbering root: 3nps/2nps position 1 starts on the root, position 2 on the\n"
             "next note up; CAGED positions count the word, C 1, A 2, G 3, E 4, D 5. Numbering neck: position 1\n"
             "is the lowest on the neck, and so on up. Where a capo high on a short neck leaves no room, a\n"
             "position is cut off at the last fret (\"string 1: -\" for a string left without notes).",
         .moreHelp = printScaleNames,
         .run = runPositions},
    };
}

} // namespace fretlore::cli
