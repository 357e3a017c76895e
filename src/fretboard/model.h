#pragma once
// Which note sounds, and in which octave, at every string slot and fret under a tuning.
//
// Slot 1 is always the highest string; a tuning string lists seven entries slot 1 first, "x" for a
// slot the instrument lacks. Octaves are the program's own numbering: the open low E of a guitar is
// octave 1, middle C octave 3.

#include "music/note.h"
#include "music/text.h"
#include "music/tuning.h"
#include "music/voicing.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fretlore {

inline constexpr int kSlotCount = 7;
inline constexpr int kNotePositions = 49; // frets 0..48; 48 always reads "x"
inline constexpr int kOctaveFrets = 25;   // frets 0..24

inline constexpr std::string_view kStandardTuning = "E,B,G,D,A,E,x";
inline constexpr std::string_view kReferenceTuning = "E,B,G,D,A,E,B";

using NoteTable = std::array<std::array<std::string, kNotePositions>, kSlotCount>;
using OctaveTable = std::array<std::array<std::uint8_t, kOctaveFrets>, kSlotCount>;

// True when a C lies in the half-open interval (low, high] going upwards; false when either is "x".
bool crossesC(std::string_view low, std::string_view high);

void buildNoteTables(const Tuning& tuning, NoteTable& sharp, NoteTable& flat);
void buildOctaveTable(const Tuning& tuning, OctaveTable& table);

class FretboardModel {
public:
    FretboardModel();

    // Rebuilds the note and octave tables of the current tuning in place. With a capo, every fret
    // below it (the open string included) reads the note and octave of the capo's fret.
    void setTuning(const Tuning& tuning);
    const Tuning& tuning() const { return tuning_; }

    // slot 1..7, fret 0..48; throws std::out_of_range outside.
    const std::string& noteAt(int slot, int fret, Spelling spelling = Spelling::Sharp) const;
    // slot 1..7, fret 0..24; throws std::out_of_range outside.
    int octaveAt(int slot, int fret) const;

    const std::string& referenceNoteAt(int slot, int fret) const;
    int referenceOctaveAt(int slot, int fret) const;

    // The notes a voicing sounds, slot 1 first, sharp-spelled. Throws std::out_of_range for a fret
    // beyond the tables.
    TextList voicingNotes(const Voicing& voicing) const;

    const OctaveTable& octaveTable() const { return octaves_; }
    const OctaveTable& referenceOctaveTable() const { return referenceOctaves_; }

private:
    Tuning tuning_;
    NoteTable sharp_;
    NoteTable flat_;
    OctaveTable octaves_{};
    NoteTable reference_;
    OctaveTable referenceOctaves_{};
};

} // namespace fretlore
