#pragma once
// Voicings generated from the templates and adapted to the instrument and the tuning on screen.
// Everything is made in the reference tuning "E,B,G,D,A,E,B" and moved to the current tuning last.

#include "music/tuning.h"
#include "music/voicing.h"

#include <array>
#include <string>
#include <string_view>

namespace fretlore {

class FretboardModel;

inline constexpr int kHighestPosition = 25;

// The position of a voicing: its lowest fretted fret when that is 1..25, else 0 (open strings and
// strings not played only, or nothing below fret 26).
int voicingPosition(const Voicing& voicing);

// True for the twelve sharp spellings a root is kept in ("C", "#C", ... "B").
bool isSharpRoot(std::string_view root);

// The fret 0..11 at which the sharp-spelled root lies on string 1..6 of the reference tuning.
// Throws std::out_of_range for a root that is not one of the twelve sharp spellings or a string
// outside 1..7.
int referenceRootFret(std::string_view sharpRoot, int string);

// The six-string voicing of a twelve-character fret pattern (lowest string first) moved to the root
// fret, wrapped up an octave when any fret would be negative. Throws std::invalid_argument for a
// malformed pattern.
Voicing makeVoicing(std::string_view pattern, int rootFret);

// The open voicing of the type on the root, if the open-chord templates have one, then every voicing
// of the type's chord block in record order; duplicates stay. Empty for a key without templates.
// Throws std::out_of_range unless the root is one of the twelve sharp spellings.
Voicings generateVoicings(std::string_view key, std::string_view sharpRoot);

// The first voicing generateVoicings yields; a voicing of no strings when it yields none.
Voicing firstVoicing(std::string_view key, std::string_view sharpRoot);

// Six-string voicings rewritten for the fretboard type: unchanged for the guitars 0..5; for the
// four-string bass (6) and the five-string bass (7) the top two strings are muted, low-string copies
// are added and voicings that name fewer than two different notes in the model's current tuning are
// dropped; the seven-string guitar (8) gets a copy of each voicing with the low B string added.
// Throws std::out_of_range for a type outside 0..8 or a voicing of too few strings for its rewrite.
Voicings adaptToInstrument(const Voicings& voicings, int fretboardType, const FretboardModel& model);

// Per string 1..7 the frets a note moves when the string is tuned from the reference tuning to
// this one, in -6..+6; 200 for a string the instrument lacks.
std::array<int, 7> tuningOffsets(const Tuning& tuning);

// Every voicing moved from the reference tuning to this one: played strings shifted by the string's
// offset (all an octave up when one goes negative), voicings whose fretted strings span six frets or
// more dropped, and a copy an octave lower after every voicing whose position (voicingPosition) is
// 12 or more, its open strings kept open.
Voicings adaptToTuning(const Voicings& voicings, const Tuning& tuning);

} // namespace fretlore
