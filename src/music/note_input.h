#pragma once
// Reading note names and tuning strings typed by a person (command line, files): besides the
// program's own spelling ("#C", "bB") the letter-first spelling ("C#", "Bb") is accepted, because
// an unquoted "#C" starts a comment in a shell.

#include "music/note.h"

#include <optional>
#include <string>
#include <string_view>

namespace fretlore {

// The note in the program's spelling, keeping sharp or flat; nullopt when it is no note name.
std::optional<std::string> readNoteName(std::string_view text);

// A note list ("Bb,D,F") in the program's spelling ("bB,D,F"); nullopt when an item is no note name.
std::optional<std::string> readNoteList(std::string_view text);

// A root in sharp spelling, as the root buttons hold it; nullopt when it is no note name.
std::optional<std::string> readRoot(std::string_view text);

// Seven comma-separated entries, slot 1 first, each a note name (either spelling) or "x";
// nullopt otherwise.
std::optional<std::string> readTuningString(std::string_view text);

// The same readers for a player who writes notes in a naming. "program", "letter" and "key" accept
// both spellings above and a letter with up to two accidentals ("E#", "Cb", "F##"); German accepts the
// German names ("Fis", "Es", "H", "B" for B flat, "Heses"), solfege "Do" to "Si" with "#" or "b"; these
// two in any letter case. Names that spell a pitch another way ("E#") come back as the program's name
// of that pitch ("F").
std::optional<Note> readNote(std::string_view text, NoteNaming naming);
std::optional<std::string> readNoteName(std::string_view text, NoteNaming naming);
std::optional<std::string> readNoteList(std::string_view text, NoteNaming naming);
std::optional<std::string> readRoot(std::string_view text, NoteNaming naming);
std::optional<std::string> readTuningString(std::string_view text, NoteNaming naming);

} // namespace fretlore
