/*
 * Finds, names and spells keys for progressions. detectKey ranks all 24 major and minor keys
 * through keyScore, which builds each key's scale with rotated and judges every chord by
 * chordTones, so a slash bass never counts. spellInKey takes the letter a fixed number of steps
 * from the tonic's letter by kLetterSteps, and the accidental from that letter's natural pitch
 * class. romanNumeral and transposeChord read the key and never change it. keyOn gives a stock
 * spelling of the tonic, which detectKey then replaces with a chord's own spelling when a chord
 * names the tonic.
 */
#include "progressions/key.h"

#include "music/chords.h"

#include <array>
#include <cstdlib>
#include <tuple>

namespace fretlore {

namespace {

constexpr unsigned kMajorScale = 0b101010110101; // 0 2 4 5 7 9 11
constexpr unsigned kMinorScale = 0b010110101101; // 0 2 3 5 7 8 10

// Letters from the tonic's letter to the degree each interval most often is: b2 and 2 are one
// letter up, b3 and 3 two, 4 and #4 three, 5 four, b6 and 6 five, b7 and 7 six.
constexpr std::array<int, 12> kLetterSteps = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};

// Moves each set bit of a twelve-bit scale up by tonic semitones, wrapping at 12. For G major
// (tonic 7), bit 11 lands on bit 6, so F# is in the scale and F is not.
unsigned rotated(unsigned scale, int tonic)
{
    unsigned result = 0;
    for (int pc = 0; pc < 12; ++pc)
        if (scale & (1u << pc))
            result |= 1u << ((pc + tonic) % 12);
    return result;
}

// Upward distance in semitones, always 0..11 even when to is below from: from 10 to 2 gives ((-8 %
// 12) + 12) % 12 = 4.
int interval(int from, int to) { return ((to - from) % 12 + 12) % 12; }

// The pitch class of the letter 0..6 from A, unaltered.
int naturalClass(int letter) { return SpelledPitch{static_cast<char>('A' + letter), 0}.pitchClass(); }

// Tests the bit four semitones above the root, wrapping past 11; with root 9, bit 1 is checked.
bool hasMajorThird(unsigned tones, int root) { return tones & (1u << ((root + 4) % 12)); }
bool hasMinorThird(unsigned tones, int root) { return tones & (1u << ((root + 3) % 12)); }

// The chord's own tones (its slash bass aside), as the key judges them.
unsigned chordTones(const ChordSymbol& chord)
{
    // Works on a copy with the slash bass removed, so in G/F the F does not count against a key
    // without it, and the caller's chord is left as it was.
    ChordSymbol plain = chord;
    plain.bass.reset();
    return plain.tones();
}

// A rest or a chord on another root is never the tonic chord. In a major key any chord with a
// major third counts, so C7 is a tonic chord of C major; in a minor key the chord needs a minor
// third and no major third.
bool isTonicChord(const ChordSymbol& chord, const MusicalKey& key)
{
    if (chord.rest || chord.root.pitchClass() != key.tonic.pitchClass())
        return false;
    const unsigned tones = chordTones(chord);
    const int root = chord.root.pitchClass();
    return key.minor ? hasMinorThird(tones, root) && !hasMajorThird(tones, root) : hasMajorThird(tones, root);
}

// Adds up points for one key, skipping rests; first and last point to the first and last sounding
// chords, which get the start and end bonuses.
int keyScore(const std::vector<ChordSymbol>& chords, const MusicalKey& key)
{
    const int tonic = key.tonic.pitchClass();
    const unsigned scale = rotated(key.minor ? kMinorScale : kMajorScale, tonic);
    int score = 0;
    const ChordSymbol* first = nullptr;
    const ChordSymbol* last = nullptr;
    for (const ChordSymbol& chord : chords) {
        if (chord.rest)
            continue;
        first = first ? first : &chord;
        last = &chord;
        const int root = chord.root.pitchClass();
        unsigned allowed = scale;
        const int degree = interval(tonic, root);
        // The raised seventh is allowed only for chords on the fifth or seventh degree. In A
        // minor, E7 is degree 7, so G# (9 + 11 = 20, pitch class 8) joins the scale and the chord
        // scores 3.
        if (key.minor && (degree == 7 || degree == 11))
            allowed |= 1u << ((tonic + 11) % 12);
        // A chord whose tones are all in the scale scores 3; failing that, a root in the scale
        // scores 1; a chord with neither scores 0.
        if ((chordTones(chord) & ~allowed) == 0)
            score += 3;
        else if (allowed & (1u << root))
            score += 1;
        if (isTonicChord(chord, key))
            score += 1;
    }
    if (first && isTonicChord(*first, key))
        score += 2;
    if (last && isTonicChord(*last, key))
        score += 3;
    return score;
}

} // namespace

std::string MusicalKey::name(NoteNaming naming) const
{
    return tonic.text(naming) + (minor ? " minor" : " major");
}

std::string MusicalKey::shortName() const { return tonic.text() + (minor ? "m" : ""); }

// Looks the spelling up in one of two fixed tables, one per mode, so the tonic's spelling depends
// only on the pitch class and the mode.
MusicalKey keyOn(int pitchClass, bool minor)
{
    static constexpr std::array<SpelledPitch, 12> kMajor = {{{'C', 0},
                                                             {'D', -1},
                                                             {'D', 0},
                                                             {'E', -1},
                                                             {'E', 0},
                                                             {'F', 0},
                                                             {'F', 1},
                                                             {'G', 0},
                                                             {'A', -1},
                                                             {'A', 0},
                                                             {'B', -1},
                                                             {'B', 0}}};
    static constexpr std::array<SpelledPitch, 12> kMinor = {{{'C', 0},
                                                             {'C', 1},
                                                             {'D', 0},
                                                             {'E', -1},
                                                             {'E', 0},
                                                             {'F', 0},
                                                             {'F', 1},
                                                             {'G', 0},
                                                             {'G', 1},
                                                             {'A', 0},
                                                             {'B', -1},
                                                             {'B', 0}}};
    // Wraps any integer into 0..11, so transposeKey may pass negative or large sums: -1 gives
    // index 11, a key on B.
    const auto index = static_cast<std::size_t>((pitchClass % 12 + 12) % 12);
    return {minor ? kMinor[index] : kMajor[index], minor};
}

// readSpelledPitch reports in used how many characters the tonic took. The rest must match one
// mode word exactly: "Ebm" reads as Eb minor and a bare "D" as D major, while "A Minor" or "Am "
// is refused.
std::optional<MusicalKey> readKeyName(std::string_view text)
{
    std::size_t used = 0;
    const auto tonic = readSpelledPitch(text, used);
    if (!tonic)
        return std::nullopt;
    const std::string_view mode = text.substr(used);
    if (mode.empty() || mode == " major" || mode == "maj" || mode == "major")
        return MusicalKey{*tonic, false};
    if (mode == "m" || mode == " minor" || mode == "min" || mode == "minor")
        return MusicalKey{*tonic, true};
    return std::nullopt;
}

// With no sounding chord the search is skipped and C major returned. Otherwise first is kept for
// the tie rule on the first chord's root.
MusicalKey detectKey(const std::vector<ChordSymbol>& chords)
{
    const ChordSymbol* first = nullptr;
    for (const ChordSymbol& chord : chords)
        if (!chord.rest && !first)
            first = &chord;
    if (!first)
        return keyOn(0, false);

    MusicalKey best = keyOn(0, false);
    // Tuples compare element by element: score, then major over minor, then the first chord's root
    // as tonic, then the lower tonic through -tonic. The starting score of -1 lets the first key
    // tried win at once, since keyScore never goes below 0.
    std::tuple<int, bool, bool, int> bestRank{-1, false, false, 0};
    for (const bool minor : {false, true}) {
        for (int tonic = 0; tonic < 12; ++tonic) {
            const MusicalKey key = keyOn(tonic, minor);
            const std::tuple<int, bool, bool, int> rank{keyScore(chords, key), !minor,
                                                        first->root.pitchClass() == tonic, -tonic};
            if (rank > bestRank) {
                bestRank = rank;
                best = key;
            }
        }
    }
    // The tonic as the player wrote it, where a chord names it.
    for (const ChordSymbol& chord : chords)
        if (!chord.rest && chord.root.pitchClass() == best.tonic.pitchClass()) {
            // keyOn spells pitch class 1 as Db; if the first chord on that root is written C#, the
            // key takes C# and keeps its mode.
            best.tonic = chord.root;
            break;
        }
    return best;
}

SpelledPitch spellInKey(int pitchClass, const MusicalKey& key)
{
    // The letter comes from the interval, not the pitch. In F major, pitch class 10 is 5 semitones
    // up and kLetterSteps[5] is 3. F (letter 5 from A) plus 3 wraps to B, whose natural class is
    // 11; from 11 up to 10 is 11, folded to -1, giving Bb.
    const int steps = kLetterSteps[static_cast<std::size_t>(interval(key.tonic.pitchClass(), pitchClass))];
    const int letterIndex = (key.tonic.letter - 'A' + steps) % 7;
    SpelledPitch spelled{static_cast<char>('A' + letterIndex), 0};
    int accidental = interval(naturalClass(letterIndex), pitchClass);
    // Distances above 6 become flats, so the accidental lies in -5..6.
    if (accidental > 6)
        accidental -= 12;
    spelled.accidental = accidental;
    if (std::abs(accidental) <= 1)
        return spelled;
    // A double sharp or flat: the simpler name, in the direction of the key's accidentals.
    const bool flatKey = key.tonic.accidental < 0 || (key.tonic.accidental == 0 && key.tonic.letter == 'F' && !key.minor) ||
                         (key.minor && (key.tonic.letter == 'D' || key.tonic.letter == 'G' || key.tonic.letter == 'C' ||
                                        key.tonic.letter == 'F'));
    // A double accidental is replaced by a natural letter where one fits, else by a flat in a flat
    // key or a sharp otherwise. flatKey holds for tonics with a flat, for F major, and for minor
    // keys whose tonic letter is D, G, C or F. In Gb major, pitch class 2 would be Ebb, and this
    // loop returns D.
    for (int letter = 0; letter < 7; ++letter) {
        const int offset = interval(naturalClass(letter), pitchClass);
        if (offset == 0)
            return {static_cast<char>('A' + letter), 0};
    }
    for (int letter = 0; letter < 7; ++letter) {
        const int offset = interval(naturalClass(letter), pitchClass);
        if ((flatKey && offset == 11) || (!flatKey && offset == 1))
            return {static_cast<char>('A' + letter), flatKey ? -1 : 1};
    }
    return spelled;
}

// Picks the degree table by mode, so in A minor a chord on C (3 semitones up) is "III", where A
// major would write "bIII".
std::string romanNumeral(const ChordSymbol& chord, const MusicalKey& key)
{
    if (chord.rest)
        return "N.C.";
    static constexpr std::array<std::string_view, 12> kMajorDegrees = {"I",   "bII", "II",  "bIII", "III", "IV",
                                                                       "#IV", "V",   "bVI", "VI",   "bVII", "VII"};
    static constexpr std::array<std::string_view, 12> kMinorDegrees = {"I",   "bII", "II", "III", "#III", "IV",
                                                                       "#IV", "V",   "VI", "#VI", "VII",  "#VII"};
    const int root = chord.root.pitchClass();
    const auto degree = static_cast<std::size_t>(interval(key.tonic.pitchClass(), root));
    std::string numeral(key.minor ? kMinorDegrees[degree] : kMajorDegrees[degree]);

    const unsigned tones = chordTones(chord);
    const bool lower = hasMinorThird(tones, root) && !hasMajorThird(tones, root);
    if (lower)
        for (char& c : numeral)
            if (c == 'I' || c == 'V')
                c = static_cast<char>(c - 'A' + 'a');

    // Some suffixes have their own figure and return at once; "maj" adds nothing, so its chord on
    // the tonic is just "I".
    std::string suffix(chordSuffix(chord.chordKey));
    if (suffix == "m7b5")
        return numeral + "\xC3\xB8" "7";
    if (suffix == "dim")
        return numeral + "\xC2\xB0";
    if (suffix == "dim7")
        return numeral + "\xC2\xB0" "7";
    if (suffix == "aug")
        return numeral + "+";
    if (suffix == "maj")
        return numeral;
    if (suffix == "add6")
        return numeral + "6";
    // The lower case already shows the minor third, so a leading m is dropped unless the suffix
    // starts with maj: a suffix m7 on D in C major gives "ii7".
    if (lower && suffix.starts_with("m") && !suffix.starts_with("maj"))
        suffix.erase(0, 1);
    return numeral + suffix;
}

// keyOn respells the result from its table, so the old tonic's spelling is not carried over: a key
// written C# major moved by 12 comes back as Db major.
MusicalKey transposeKey(const MusicalKey& key, int semitones)
{
    return keyOn(key.tonic.pitchClass() + semitones, key.minor);
}

// Only root and bass are respelled, by spellInKey in the target key; everything else is copied.
// The sum may pass 11 and interval wraps it, so Bb (10) moved up 4 is pitch class 14, spelled D in
// C major.
ChordSymbol transposeChord(const ChordSymbol& chord, int semitones, const MusicalKey& into)
{
    ChordSymbol moved = chord;
    if (chord.rest)
        return moved;
    moved.root = spellInKey(chord.root.pitchClass() + semitones, into);
    if (chord.bass)
        moved.bass = spellInKey(chord.bass->pitchClass() + semitones, into);
    return moved;
}

} // namespace fretlore
