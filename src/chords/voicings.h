#pragma once
// Voicings as text: generating them from the templates and adapting them to the instrument and the
// tuning on screen.
//
// A voicing line lists one token per string, lowest string first, "x" for a string not played or a
// fret number; the last token is string 1. Lines written here carry exactly one blank after every
// token, the last one included ("x 3 2 0 1 0 "). Everything is made in the reference tuning
// "E,B,G,D,A,E,B" and moved to the current tuning last.

#include "music/text.h"
#include "music/tuning.h"

#include <array>
#include <string>
#include <string_view>

namespace fretlore {

class FretboardModel;

// The blank-separated tokens of a line (runs of blanks count as one).
TextList voicingTokens(std::string_view line);
// The tokens written back, one blank after each.
std::string writeVoicingLine(const TextList& tokens);

// True for the twelve sharp spellings a root is kept in ("C", "#C", ... "B").
bool isSharpRoot(std::string_view root);

// The fret 0..11 at which the sharp-spelled root lies on string 1..6 of the reference tuning.
// Throws std::out_of_range for a root that is not one of the twelve sharp spellings or a string
// outside 1..7.
int referenceRootFret(std::string_view sharpRoot, int string);

// A twelve-character fret pattern moved to the root fret, wrapped up an octave when any fret would
// be negative. Throws std::invalid_argument for a malformed pattern.
std::string makeVoicingLine(std::string_view pattern, int rootFret);

// The open voicing of the type on the root, if the open-chord templates have one, then every voicing
// of the type's chord block in record order; duplicates stay. Empty for a key without templates.
// Throws std::out_of_range unless the root is one of the twelve sharp spellings.
TextList generateVoicings(std::string_view key, std::string_view sharpRoot);

// The first line generateVoicings yields; empty when it yields none.
std::string firstVoicing(std::string_view key, std::string_view sharpRoot);

// Six-string voicings rewritten for the fretboard type: unchanged for the guitars 0..5; for the
// four-string bass (6) and the five-string bass (7) the top two strings are muted, low-string copies
// are added and lines that name fewer than two different notes in the model's current tuning are
// dropped; the seven-string guitar (8) gets a copy of each line with the low B string added.
// Throws std::out_of_range for a type outside 0..8 or a line too short for its rewrite.
TextList adaptToInstrument(const TextList& lines, int fretboardType, const FretboardModel& model);

// Per string 1..7 the frets a note moves when the string is tuned from the reference tuning to
// this one, in -6..+6; 200 for a string the instrument lacks.
std::array<int, 7> tuningOffsets(const Tuning& tuning);

// Every line moved from the reference tuning to this one: frets shifted by the string's offset (an
// octave up when one goes negative), lines spanning six frets or more dropped, and a copy an octave
// lower after every line whose lowest fret is 12 or more. Lines come back in the written form.
// Throws std::out_of_range for a line of more than seven tokens, and std::invalid_argument for a
// token that is neither "x" nor a number.
TextList adaptToTuning(const TextList& lines, const Tuning& tuning);

} // namespace fretlore
