#pragma once
// The sound commands: `devices` lists the MIDI outputs, `play` plays a note string, prints its
// stream or renders it into a WAV file. A QCoreApplication is made when there is none.

#include "app/commands/command.h"
#include "sound/phrase.h"

#include <vector>

namespace fretlore::cli {

std::vector<Command> soundCommands();

// The phrase rendered into a WAV file by the built-in synthesizer, within the bounds of `play --wav`
// and written whole or not at all.
int renderPhraseWav(const sound::Phrase& phrase, const sound::PlayerSettings& settings, const QString& file,
                    QTextStream& out, QTextStream& err);

} // namespace fretlore::cli
