#pragma once
// The chord commands: `generate KEY ROOT` prints the raw generated voicings, `voicings KEY ROOT`
// the position grid of a chord page, `chart KEY ROOT` the stored chord chart.

#include "app/commands/command.h"
#include "chords/chart_store.h"

#include <vector>

namespace fretlore::cli {

std::vector<Command> chordCommands();

// The built-in chart store, one for every command of a run, indexed on its first use.
const ChartStore& storedCharts();

} // namespace fretlore::cli
