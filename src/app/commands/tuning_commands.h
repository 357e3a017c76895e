#pragma once
// The tuning catalogue on the command line: tunings.

#include "app/commands/command.h"

#include <vector>

namespace fretlore::cli {

std::vector<Command> tuningCommands();

} // namespace fretlore::cli
