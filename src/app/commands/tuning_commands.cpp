/*
 * Runs the `tunings` command: with no ACTION it prints catalogue rows, with `add` it stores a
 * tuning of one's own, and with `remove` it deletes one by name. Listing loads one's own tunings
 * before the rows are counted, then prints each chosen row through printRow. Both changes go
 * through changeInFile, which runs the change on tunings.ini and reports a SettingsError as a
 * RunError. A UsageError thrown inside a change makes the command fail with that message. After a
 * successful add, the new row is printed with the number listing gives it.
 */
#include "app/commands/tuning_commands.h"

#include "app/commands/readers.h"
#include "app/own_tunings_file.h"
#include "app/settings.h"
#include "fretboard/types.h"
#include "music/note_input.h"
#include "music/own_tunings.h"
#include "music/tunings.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace fretlore::cli {

namespace {

// Writes one tab-separated line: row number, name, category, and the notes in the chosen naming.
void printRow(QTextStream& out, int row, NoteNaming naming)
{
    const ListedTuning t = listedTuning(row);
    const std::string written = listedTuningNotes(t, naming);
    out << row << "\t" << toQString(t.name) << "\t" << toQString(t.category) << "\t" << toQString(written) << "\n";
}

// NOTES as --tuning takes them (seven entries, highest string first), or only the strings there are,
// highest first ("E,B,G,D,A,D" or "G,D,A,E"): then they sit in the slots the catalogue gives as many
// strings.
Tuning readOwnNotes(const QString& text, NoteNaming naming)
{
    const QString message = QStringLiteral(
        "bad notes %1 (seven comma-separated entries, highest string first, x for an absent string, as --tuning "
        "takes them, e.g. E,B,G,D,A,D,x; or the 4 to 7 strings alone, highest first, e.g. G,D,A,E)");
    // The full seven-entry form that --tuning takes is tried first; the short form below is read
    // only when that fails.
    if (const auto full = readTuningString(text.toStdString(), naming))
        return Tuning::parse(*full);
    const QStringList entries = text.split(QLatin1Char(','));
    // Only four to six entries reach the short form. Seven entries that the full reading rejected,
    // and any other count, are usage errors.
    if (entries.size() < 4 || entries.size() > 6)
        throw UsageError(message.arg(quoted(text)));
    std::string lowestFirst;
    // Entries are walked from the end, so the string is built lowest first: "G,D,A,E" becomes
    // "E,A,D,G". Each entry is trimmed, so spaces after the commas are accepted.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const auto note = readNoteName(it->trimmed().toStdString(), naming);
        if (!note)
            throw UsageError(message.arg(quoted(text)));
        lowestFirst += (lowestFirst.empty() ? "" : ",") + *note;
    }
    // tuningString turns the lowest-first list into the full form, and Tuning::parse reads that.
    return Tuning::parse(tuningString(lowestFirst));
}

// Changes tunings.ini under its lock; with no configuration folder, or a file that cannot be
// written, the command fails at run time.
OwnTunings changeInFile(const std::function<void(OwnTunings&)>& change)
{
    // A SettingsError from finding the path or writing the file becomes a RunError. It is then
    // reported as a failure at run time, not as a usage mistake.
    try {
        return changeOwnTunings(ownTuningsPath(), change);
    } catch (const SettingsError& e) {
        throw RunError(QString::fromStdString(e.what()));
    }
}

int runAdd(const Arguments& args, QTextStream& out)
{
    const auto name = args.positional("NAME");
    const auto notes = args.positional("NOTES");
    // NOTES is the second positional, so NAME alone is refused.
    if (!name || !notes)
        throw UsageError(QStringLiteral("tunings add needs NAME and NOTES; usage: fretlore tunings add NAME NOTES "
                                        "[--fretboard N]"));
    const NoteNaming naming = readNaming(args);
    const Tuning tuning = readOwnNotes(*notes, naming);
    // With --fretboard, each slot from 1 to kStringSlots must have a string exactly where the
    // fretboard type has one. A missing string or an extra string is a usage error.
    if (const auto board = args.value("--fretboard")) {
        const FretboardTypeInfo& type = fretboardType(readFretboardArgument(*board));
        for (int slot = 1; slot <= kStringSlots; ++slot)
            if (tuning.hasString(slot) != type.hasSlot(slot))
                throw UsageError(formatMessage(QStringLiteral("%1 does not fit fretboard %2, which has strings %3 to %4"),
                                               quoted(*notes), type.type, type.firstSlot, type.lastSlot));
    }
    // The lambda runs inside changeInFile. An invalid_argument from add becomes a UsageError
    // naming the tuning.
    const OwnTunings tunings = changeInFile([&](OwnTunings& tunings) {
        try {
            tunings.add(name->toStdString(), tuning);
        } catch (const std::invalid_argument& e) {
            throw UsageError(QStringLiteral("cannot add %1: %2").arg(quoted(*name), QString::fromStdString(e.what())));
        }
    });
    // Own tunings are numbered after the catalogue: kTuningCount plus the index find returns. This
    // is the row number that listing prints.
    printRow(out, kTuningCount + *tunings.find(name->toStdString()), naming);
    return kSuccess;
}

int runRemove(const Arguments& args)
{
    const auto name = args.positional("NAME");
    // remove takes exactly one NAME; a second positional is refused.
    if (!name || args.positional("NOTES"))
        throw UsageError(QStringLiteral("tunings remove takes one NAME; usage: fretlore tunings remove NAME"));
    // An unknown name throws from inside the change, so it surfaces as a UsageError.
    changeInFile([&](OwnTunings& tunings) {
        if (!tunings.remove(name->toStdString()))
            throw UsageError(QStringLiteral("no tuning of one's own is named %1").arg(quoted(*name)));
    });
    return kSuccess;
}

int runTunings(const Arguments& args, QTextStream& out, QTextStream&)
{
    const auto action = args.positional("ACTION");
    // An absent ACTION equals neither word and falls through to the listing below.
    if (action == QLatin1String("add"))
        return runAdd(args, out);
    if (action == QLatin1String("remove"))
        return runRemove(args);
    if (action)
        throw UsageError(QStringLiteral("unknown action %1 (add or remove)").arg(quoted(*action)));

    loadOwnTunings();
    std::vector<int> rows;
    // With --fretboard, only the rows listedRows gives for that type's tuning run are printed;
    // otherwise every row from 0 to listedTuningCount() - 1.
    if (const auto fretboard = args.value("--fretboard"))
        rows = listedRows(fretboardType(readFretboardArgument(*fretboard)).tuningRun());
    else
        for (int row = 0; row < listedTuningCount(); ++row)
            rows.push_back(row);
    const NoteNaming naming = readNaming(args);
    for (const int row : rows)
        printRow(out, row, naming);
    return kSuccess;
}

} // namespace

// Registers the single `tunings` command; runTunings chooses the action from ACTION.
std::vector<Command> tuningCommands()
{
    return {
        {.name = "tunings",
         .summary = "The tuning catalogue, one row a line: ROW, NAME, CATEGORY, NOTES (lowest string first); "
                    "tunings of one's own added and removed.",
         .positionals = {{"ACTION", true}, {"NAME", true}, {"NOTES", true}},
         .options = {{"--fretboard", "N", "only the rows the Options page lists for fretboard type N (0 to 8); with "
                                          "add, the fretboard the notes must fit"},
                     kNamesOption},
         .description =
             "ROW<TAB>NAME<TAB>CATEGORY<TAB>NOTES. A row is given to --tuning as row:N, a name as name:NAME.\n"
             "tunings add NAME NOTES: a tuning of one's own (NOTES highest string first, as --tuning takes them),\n"
             "listed after the catalogue under \"mine\" and kept in tunings.ini; a name that exists is retuned.\n"
             "tunings remove NAME: removes it.",
         .run = runTunings},
    };
}

} // namespace fretlore::cli
