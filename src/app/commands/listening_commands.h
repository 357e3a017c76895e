#pragma once
// The listening commands: pitch (the notes of a recording), tuner, listen.

#include "app/commands/command.h"

#include <vector>

namespace fretlore::cli {

std::vector<Command> listeningCommands();

} // namespace fretlore::cli
