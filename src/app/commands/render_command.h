#pragma once
// `fretlore render`: the fretboard view (and the keyboard strip above it) drawn into a picture
// file, through the same drawing operations as the window. Exit status 0, 2 for a bad command line
// or an unknown name, 1 when the file cannot be written (no partial file is left behind).

#include "app/commands/command.h"

namespace fretlore::cli {

Command renderCommand();

} // namespace fretlore::cli
