#pragma once
// The sound commands: `devices` lists the MIDI outputs, `play` plays a note string, prints its
// stream or renders it into a WAV file. A QCoreApplication is made when there is none.

#include "app/commands/command.h"

#include <vector>

namespace fretlore::cli {

std::vector<Command> soundCommands();

} // namespace fretlore::cli
