#pragma once
// Readers of the arguments that several commands share. Each gives the value in the program's own
// form, or throws UsageError with a message that says what is accepted.

#include "app/commands/command.h"
#include "fretboard/neck.h"
#include "music/note.h"
#include "music/tuning.h"
#include "music/voicing.h"

#include <QString>

#include <string>
#include <string_view>

namespace fretlore::cli {

// The --names option of every command that prints or reads notes, and its value (the program's
// naming without it); throws UsageError for a word it does not know.
inline constexpr Option kNamesOption{"--names", "N",
                                     "how notes are written and read: program (default), letter, key, german or solfege"};
NoteNaming readNaming(const Arguments& args);
// One of the twelve roots in any spelling, respelled sharp as the root buttons do.
std::string readRootArgument(const QString& text, NoteNaming naming = NoteNaming::Program);
// The same, keeping the spelling it was written in (a root that spells a chord by key).
Note readRootNote(const QString& text, NoteNaming naming);
// Comma-separated note names in either spelling, at least one, no empty entry.
NoteList readNoteListArgument(const QString& text, NoteNaming naming = NoteNaming::Program);
// A voicing line as the window takes it: up to seven entries, lowest string first, each "x" or a
// fret 0..lastFret; board names the fretboard in the message (" of fretboard 4"), or is empty.
Voicing readVoicingArgument(const QString& text, int lastFret, const QString& board = {});
// A fretboard type 0..8.
int readFretboardArgument(const QString& text);
// The neck of every command that plays or draws one, read once: --fretboard (default 0), --tuning
// (default the first tuning of that fretboard's list) and --capo (default none); the notes of a
// tuning are read in the naming of --names, when the command takes it. A tuning is seven
// comma-separated entries, highest string first, "row:N", a listed row (the catalogue's, then one's
// own), or "name:NAME", the first listed tuning of that name.
Neck readNeckArguments(const Arguments& args);
// The --capo option every command with --tuning takes.
inline constexpr Option kCapoOption{
    "--capo", "N", "a capo at fret N, 0 to 12 (default 0); voicing lines keep absolute frets", 0, kHighestCapo};
// The --pixel-ratio option of the commands that write pictures, and its value (1 without it);
// throws UsageError outside 1..4.
inline constexpr Option kPixelRatioOption{"--pixel-ratio", "R",
                                          "device pixels to each pixel of the picture, 1 to 4 (default 1): drawn at "
                                          "that size, not stretched"};
qreal readPixelRatio(const Arguments& args);
// The help line of every --tuning option.
inline constexpr std::string_view kTuningHelp =
    "seven comma-separated entries, highest string first, x for an absent string; or row:N or name:NAME of `fretlore "
    "tunings`";

} // namespace fretlore::cli
