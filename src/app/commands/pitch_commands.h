#pragma once
// The pitch commands: spell, key, steps, octaves.

#include "app/commands/command.h"

#include <vector>

namespace fretlore::cli {

std::vector<Command> pitchCommands();

} // namespace fretlore::cli
