#pragma once
// The scale commands: `scale NAME ROOT` prints the Scales page's panels, `scale-chords NAME ROOT`
// the Scale to Chords table.

#include "app/commands/command.h"

#include <vector>

namespace fretlore::cli {

std::vector<Command> scaleCommands();

} // namespace fretlore::cli
