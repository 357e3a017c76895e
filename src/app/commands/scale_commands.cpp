#include "app/commands/scale_commands.h"

#include "app/commands/readers.h"
#include "finders/scale_chords.h"
#include "finders/scale_page.h"
#include "music/note_input.h"
#include "music/scales.h"

#include <optional>
#include <string>

namespace fretlore::cli {

namespace {

void printScaleNames(QTextStream& out)
{
    out << "Scales (names are exact, blanks and letter case included):\n";
    for (const auto& entry : scaleFormulaTable())
        out << "  " << toQString(entry.name) << '\n';
}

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
    const std::string root = readRootArgument(*args.positional("ROOT"));
    for (const auto& row : scaleFormulaPanel(name, root))
        out << toQString(row) << '\n';
    out << "--\n";
    for (const auto& row : equivalentScales(name, root)) {
        if (row.separator)
            out << '\n';
        else
            out << toQString(row.note) << '\t' << toQString(row.scale) << '\n';
    }
    return kSuccess;
}

int runScaleChords(const Arguments& args, QTextStream& out, QTextStream&)
{
    const std::string name = readScaleName(args, "scale-chords");
    const std::string root = readRootArgument(*args.positional("ROOT"));
    const ScaleChordsTable table(name, root, args.flag("--all"));
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            if (column > 0)
                out << '\t';
            out << toQString(table.text(column, row));
            if (table.fits(column, row))
                out << '*';
        }
        out << '\n';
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
         .description = "Prints the scale's formula panel on the root (eight lines: caption, value, four times),\n"
                        "a line \"--\", then the equivalent scales as NOTE<TAB>SCALE, one empty line between\n"
                        "the scales of two notes. ROOT may be written #C or C#, bB or Bb.",
         .moreHelp = printScaleNames,
         .run = runScale},
        {.name = "scale-chords",
         .summary = "The chords that fit a scale on a root.",
         .positionals = {{"NAME"}, {"ROOT"}},
         .options = {{"--all", "", "every chord type instead of the twelve basic ones"}},
         .description = "Prints the Scale to Chords table: first the scale's notes on the root (one column each),\n"
                        "then one line per chord type with the chord on each column's note, marked \"*\" when\n"
                        "all its notes are in the scale; cells are separated by TAB.",
         .moreHelp = printScaleNames,
         .run = runScaleChords},
    };
}

} // namespace fretlore::cli
