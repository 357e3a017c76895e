#pragma once
// `fretlore diagram`: one chord box into an SVG, PNG or PDF file; `fretlore sheet`: a printable page
// of chord boxes, or a scale on the neck with its formula. Exit status 0, 2 for a bad command line,
// an unknown name or a voicing the neck cannot play, 1 when the file cannot be written (no partial
// file is left behind).

#include "app/commands/command.h"
#include "diagrams/sheets.h"

#include <vector>

namespace fretlore::cli {

std::vector<Command> diagramCommands();

// The chord sheet into the PDF or SVG file of the -o option, whole or not at all.
int writeChordSheet(const ChordSheet& sheet, const Arguments& args, QTextStream& err);
// The same for a sheet in rows of bars.
int writeBarSheet(const BarSheet& sheet, const Arguments& args, QTextStream& err);

} // namespace fretlore::cli
