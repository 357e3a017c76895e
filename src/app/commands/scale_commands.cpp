#include "app/commands/scale_commands.h"

#include "app/cli.h"
#include "finders/scale_chords.h"
#include "finders/scale_page.h"
#include "music/note_input.h"
#include "music/scales.h"

#include <optional>
#include <string>

namespace fretlore::cli {

namespace {

constexpr int kBadCommandLine = 2;

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void printScaleNames(QTextStream& out)
{
    out << "Scales (names are exact, blanks and letter case included):\n";
    for (const auto& entry : scaleFormulaTable())
        out << "  " << text(entry.name) << '\n';
}

struct ScaleArguments {
    std::string name;
    std::string root;
    bool all = false;
};

// Reads NAME ROOT and the allowed options; on a bad command line writes the error line and returns
// nothing.
std::optional<ScaleArguments> readArguments(const QStringList& args, const char* command, bool allowAll,
                                            QTextStream& err)
{
    ScaleArguments parsed;
    QStringList positional;
    for (const QString& arg : args) {
        if (arg.startsWith("--")) {
            if (allowAll && arg == "--all") {
                parsed.all = true;
                continue;
            }
            err << "fretlore: " << command << ": unknown option \"" << arg
                << "\" (accepted: " << (allowAll ? "--all, --help" : "--help") << ")\n";
            return std::nullopt;
        }
        positional << arg;
    }
    if (positional.size() != 2) {
        err << "fretlore: " << command << ": expected a scale name and a root, e.g. " << command
            << " \"Major (Ionian)\" C (got " << positional.size() << " arguments)\n";
        return std::nullopt;
    }
    parsed.name = positional[0].toStdString();
    if (scaleFormula(parsed.name).empty()) {
        err << "fretlore: unknown scale \"" << positional[0] << "\" (names are exact and case-sensitive; "
            << "'fretlore " << command << " --help' lists them)\n";
        return std::nullopt;
    }
    const auto root = readRootArgument(positional[1], err);
    if (!root)
        return std::nullopt;
    parsed.root = *root;
    return parsed;
}

} // namespace

int runScale(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.contains("--help")) {
        out << "usage: fretlore scale NAME ROOT\n"
               "Prints the scale's formula panel on the root (eight lines: caption, value, four times),\n"
               "a line \"--\", then the equivalent scales as NOTE<TAB>SCALE, one empty line between\n"
               "the scales of two notes. ROOT may be written #C or C#, bB or Bb.\n";
        printScaleNames(out);
        return 0;
    }
    const auto parsed = readArguments(args, "scale", false, err);
    if (!parsed)
        return kBadCommandLine;

    for (const auto& row : scaleFormulaPanel(parsed->name, parsed->root))
        out << text(row) << '\n';
    out << "--\n";
    for (const auto& row : equivalentScales(parsed->name, parsed->root)) {
        if (row.separator)
            out << '\n';
        else
            out << text(row.note) << '\t' << text(row.scale) << '\n';
    }
    return 0;
}

int runScaleChords(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.contains("--help")) {
        out << "usage: fretlore scale-chords NAME ROOT [--all]\n"
               "Prints the Scale to Chords table: first the scale's notes on the root (one column each),\n"
               "then one line per chord type with the chord on each column's note, marked \"*\" when\n"
               "all its notes are in the scale; cells are separated by TAB. Without --all the twelve\n"
               "basic chord types, with --all every chord type. ROOT may be written #C or C#, bB or Bb.\n";
        printScaleNames(out);
        return 0;
    }
    const auto parsed = readArguments(args, "scale-chords", true, err);
    if (!parsed)
        return kBadCommandLine;

    const ScaleChordsTable table(parsed->name, parsed->root, parsed->all);
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            if (column > 0)
                out << '\t';
            out << text(table.text(column, row));
            if (table.fits(column, row))
                out << '*';
        }
        out << '\n';
    }
    return 0;
}

} // namespace fretlore::cli
