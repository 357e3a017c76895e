#pragma once
// `fretlore progression`: a song's chords voice-led on a neck, printed one line a chord; optionally
// heard (--wav), written as a MIDI file (--midi) or printed as a sheet of chord boxes (-o).

#include "app/commands/command.h"

namespace fretlore::cli {

Command progressionCommand();

} // namespace fretlore::cli
