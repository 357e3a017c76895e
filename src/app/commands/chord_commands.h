#pragma once
// The chord commands: `generate KEY ROOT` prints the raw generated voicings, `voicings KEY ROOT`
// the position grid of a chord page.

#include "app/commands/command.h"

#include <vector>

namespace fretlore::cli {

std::vector<Command> chordCommands();

} // namespace fretlore::cli
