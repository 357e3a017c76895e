#pragma once
// The command line: `fretlore COMMAND ...` runs one command without a window and exits.

#include "app/commands/command.h"

#include <QStringList>
#include <QTextStream>

#include <vector>

namespace fretlore::cli {

// True when the arguments ask for the command line rather than the window.
bool wanted(int argc, char** argv);

// Runs the command line; returns the exit status.
int run(int argc, char** argv);

// Runs one command from already split arguments (the first is the command word).
int dispatch(const QStringList& args, QTextStream& out, QTextStream& err);

// Every command, in the order of the command list.
const std::vector<Command>& commands();

} // namespace fretlore::cli
