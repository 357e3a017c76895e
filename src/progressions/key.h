#pragma once
// The key of a progression: found from its chords, named, and used to write each chord's Roman
// numeral and to spell chords moved into it.
//
// How the key is found: every major and minor key scores the chords. A chord whose tones all belong
// to the key's scale scores 3 (in a minor key the raised seventh counts for chords on the fifth and
// seventh degrees, so that E7 belongs to A minor), a chord whose root alone belongs to it scores 1.
// The key's own tonic chord (major in a major key, minor in a minor one) scores 1 more each time,
// 2 more as the first chord and 3 more as the last, because songs start and above all end at home.
// The highest score wins; a tie goes to the major key, then to the key whose tonic the first chord
// names, then to the lower tonic from C.

#include "progressions/chord_symbol.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

struct MusicalKey {
    SpelledPitch tonic;
    bool minor = false;

    // "Eb major", "F# minor"; the tonic in the naming ("Es major").
    std::string name(NoteNaming naming = NoteNaming::Program) const;
    // "Eb", "F#m": as a chord symbol of the tonic chord.
    std::string shortName() const;
    bool operator==(const MusicalKey&) const = default;
};

// The key on a pitch class 0..11 in the spelling with the fewer accidentals (Db, Eb, F#, Ab, Bb major;
// C#, Eb, F#, G#, Bb minor).
MusicalKey keyOn(int pitchClass, bool minor);

// "D", "Bb", "F#m", "Ebm", "A minor", "C major"; nullopt for anything else.
std::optional<MusicalKey> readKeyName(std::string_view text);

// The most likely key of the chords (rests aside); C major when no chord sounds.
MusicalKey detectKey(const std::vector<ChordSymbol>& chords);

// The pitch class spelled in the key: a scale note by its degree's letter (Bb in F major, E# in
// F# major), any other note as the degree it most often is in that key (b3, #4, b6, b7 of the
// tonic's letters), and by the simpler enharmonic where that would need a double sharp or flat.
// This is the one rule of spelling "in a key" the progressions use.
SpelledPitch spellInKey(int pitchClass, const MusicalKey& key);

// The chord's Roman numeral in the key: the degree of its root from the tonic ("bVII", "#IV"; in a
// minor key its own degrees III, VI, VII need no flat), upper case for a major or other chord and
// lower case for one with a minor third and no major third, then the figure ("7", "maj7", "°7", "ø7",
// "+", "sus4"). "N.C." for a rest.
std::string romanNumeral(const ChordSymbol& chord, const MusicalKey& key);

// The chord moved by semitones, root and bass spelled in the key it lands in; a rest stays a rest.
ChordSymbol transposeChord(const ChordSymbol& chord, int semitones, const MusicalKey& into);

// The key moved by semitones, in its simplest spelling.
MusicalKey transposeKey(const MusicalKey& key, int semitones);

} // namespace fretlore
