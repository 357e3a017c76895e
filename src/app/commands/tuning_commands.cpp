#include "app/commands/tuning_commands.h"

#include "app/commands/readers.h"
#include "fretboard/types.h"
#include "music/tunings.h"

namespace fretlore::cli {

namespace {

int runTunings(const Arguments& args, QTextStream& out, QTextStream&)
{
    TuningRun run{0, kTuningCount - 1};
    if (const auto fretboard = args.value("--fretboard"))
        run = fretboardType(readFretboardArgument(*fretboard)).tuningRun();
    for (int row = run.first; row <= run.last; ++row) {
        const TuningPreset& t = tuningAt(row);
        out << row << "\t" << toQString(t.name) << "\t" << toQString(trimmedCategory(t)) << "\t" << toQString(t.notes)
            << "\n";
    }
    return kSuccess;
}

} // namespace

std::vector<Command> tuningCommands()
{
    return {
        {.name = "tunings",
         .summary = "The tuning catalogue, one row a line: ROW, NAME, CATEGORY, NOTES (lowest string first).",
         .options = {{"--fretboard", "N", "only the rows the Options page lists for fretboard type N (0 to 8)"}},
         .description = "ROW<TAB>NAME<TAB>CATEGORY<TAB>NOTES. A row is given to --tuning as row:N.",
         .run = runTunings},
    };
}

} // namespace fretlore::cli
