#pragma once
// The note strings that the window hands the player: a strummed chord, a scale or arpeggio run over
// one to three octaves, the positions picked on Find Scale, the synth pad and the Scale to Chords
// preview. Only text is made here; the player's note length, sustain and loop count for each kind
// of sound are set by the caller.

#include "fretboard/display_state.h"
#include "fretboard/model.h"
#include "music/text.h"

#include <array>
#include <string>
#include <string_view>

namespace fretlore {

enum class PlayPattern { Up = 0, Down = 1, UpDown = 2, DownUp = 3 };

inline constexpr std::array<std::string_view, 4> kPlayPatternNames = {"Up", "Down", "Up-Down", "Down-Up"};

constexpr bool upwardFirst(PlayPattern p) { return p == PlayPattern::Up || p == PlayPattern::UpDown; }
constexpr bool thereAndBack(PlayPattern p) { return p == PlayPattern::UpDown || p == PlayPattern::DownUp; }

struct PadSound {
    int program;
    std::string_view name;
};

// The sounds of the synth pad list, in list order.
inline constexpr std::array<PadSound, 14> kPadSounds = {{
    {89, "WarmPad"},
    {48, "StringEnsemble1"},
    {49, "StringEnsemble2"},
    {50, "SynthStrings1"},
    {51, "SynthStrings2"},
    {52, "ChoirAahs"},
    {53, "VoiceOohs"},
    {54, "SynthVoice"},
    {88, "NewAgePad"},
    {90, "PolySynthPad"},
    {91, "ChoirPad"},
    {94, "HaloPad"},
    {95, "SweepPad"},
    {99, "SynthFXAtmosphere"},
}};

// "i89": the item that starts every pad string. Throws std::out_of_range outside the pad list.
std::string padItem(int padIndex);

// Slider positions to ticks of 10 ms: the chord interval slider runs 0..150, the note interval
// slider 10..150, both quicker to the right.
constexpr int chordIntervalTicks(int sliderPosition) { return 150 - sliderPosition; }
constexpr int noteIntervalTicks(int sliderPosition) { return 160 - sliderPosition; }

// A strummed note lasts one second, whatever the chord interval.
inline constexpr int kStrumNoteTicks = 100;
// Note length of the last note of a sequence, in ticks.
inline constexpr int kSequenceClosingTicks = 150;
// How long the pad holds its chord, in ticks (200 s).
inline constexpr int kPadHoldTicks = 20000;

// Which note table a position is read from: the current tuning's, or the reference tuning in which
// the voicing generator makes every voicing.
enum class TuningTable { Current, Reference };

// "C#4": the note at a position with its letter first and the octave the player counts (the open
// low E of a guitar is E3). Empty for a slot the tuning lacks. Throws std::out_of_range outside the
// tables.
std::string positionNoteText(const FretboardModel& model, int slot, int fret, TuningTable table = TuningTable::Current);

// The notes of a voicing from the lowest string up, each followed by a comma: "0 2 2 1 0 0" gives
// "E3,B3,E4,G#4,B4,E5,". Muted strings are skipped; empty when all are.
std::string chordString(const FretboardModel& model, const Voicing& voicing,
                        TuningTable table = TuningTable::Current);

// The chord string with the chord interval after its first note, so that the notes follow one
// another from the lowest string: "E3,7,B3,...". Empty for an empty chord string.
std::string strumString(std::string_view chord, int chordIntervalTicks);

// The notes of a comma-separated note list (any spelling) run over the octaves in the pattern,
// joined with commas: "C,D,E,F,G,A,B", 1, Up-Down gives "C4,D4,...,C5,B4,...,C4". The run starts
// between E3 and D#4. Empty for an empty list. Throws std::out_of_range for a piece that is not a
// note name, or an octave count outside 1..3.
std::string sequenceNotes(std::string_view notes, int octaves, PlayPattern pattern);

// A sequence ready to play: the note interval after the first note (in front of a lone note) and
// the closing length on the last note. Empty for an empty sequence.
std::string sequenceString(std::string_view sequence, int noteIntervalTicks);

// The picked positions of the strings the fretboard shows, lower string first and each string from
// fret 0 up, the note interval after the first and the closing length at the end. Empty when
// nothing is picked.
std::string pickedPositionsString(const FretboardModel& model, const PickFlags& picks, const FretboardState& board,
                                  int noteIntervalTicks);

// "i89,E3,B3,E4,G#4,B4,E5;20000": the pad item and the chord's notes, the last one held for the
// pad's length. Empty when the voicing sounds no note.
std::string padString(const FretboardModel& model, const Voicing& voicing, int padIndex,
                      TuningTable table = TuningTable::Current);

// The list started at the last occurrence of the root and wrapped around, every note sharp and
// followed by a comma: "C,E,G" to "E" gives "E,G,C,". From the first note when the root is absent.
std::string rotateToRoot(std::string_view notes, std::string_view root);

// The picked notes ordered by pitch class from C, one name per class (the later one), rotated to
// the root: what playing the picks makes the display item.
std::string normalisePickedNotes(const TextList& picked, std::string_view root);

// The chord of a Scale to Chords cell: its key ("Tm7" for "Dm7" under "D") and sharp root.
struct CellChord {
    std::string key;
    std::string root;
};
CellChord cellChord(std::string_view cellText, std::string_view heading);

// The Scale to Chords preview: the cell's chord as a short pad in the reference tuning, then from
// half a second on the scale from the chord's root on the chosen instrument.
struct ScalePreview {
    int padIndex = 0;
    int instrument = 24;
    int octaves = 3;
    PlayPattern pattern = PlayPattern::UpDown;
    int noteIntervalTicks = 20;
};
std::string scaleToChordsString(const FretboardModel& model, std::string_view cellText, std::string_view heading,
                                std::string_view scaleNotes, const ScalePreview& preview);

} // namespace fretlore
