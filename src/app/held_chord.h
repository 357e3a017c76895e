#pragma once
// What a MIDI player holds, said in words: the command line's listen and the line above the
// window's neck both name it so.

#include "fretboard/neck.h"
#include "listening/held_notes.h"

#include <QString>

namespace fretlore {

// The chord the held notes make on the neck, named from its lowest string in a naming; empty when none.
QString heldChord(const listening::HeldNotes& held, const Neck& neck, NoteNaming naming = NoteNaming::Program);

// "E2 G#2 B2   E maj": the held notes in the order struck, and their chord when two or more make
// one; empty when nothing is held.
QString heldLine(const listening::HeldNotes& held, const Neck& neck, NoteNaming naming = NoteNaming::Program);

} // namespace fretlore
