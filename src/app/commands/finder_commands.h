#pragma once
// The commands that name what is drawn: `chord-name NOTES ROOT` names a note list as a chord,
// `find-chord FRETS` lists the chord names of a fingering for every played string, and
// `find-scale NOTES` the scales that consist of exactly these notes, for every root.

#include "app/commands/command.h"

#include <vector>

namespace fretlore::cli {

// chord-name and find-chord, listed after the chord commands.
std::vector<Command> chordFinderCommands();
// find-scale, listed after the scale commands.
Command findScaleCommand();

} // namespace fretlore::cli
