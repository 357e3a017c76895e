#pragma once
// Plays a note string as the window does: parsed under the player's settings, then played.

#include "sound/note_string.h"
#include "sound/qt/note_player.h"

#include <QString>

namespace fretlore::test_support {

inline bool playText(NotePlayer& player, const QString& text)
{
    return player.play(sound::parseNoteString(text.toStdString(), player.settings()));
}

// Changes some of the player's settings and keeps the rest.
template <typename Change>
void changeSettings(NotePlayer& player, Change change)
{
    sound::PlayerSettings settings = player.settings();
    change(settings);
    player.setSettings(settings);
}

} // namespace fretlore::test_support
