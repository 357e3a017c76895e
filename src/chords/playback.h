#pragma once
// The notes that the window plays, as note numbers (octave * 12 + pitch class, the low E of a guitar
// 40): a voicing's strings, a scale or arpeggio run over one to three octaves, the positions picked
// on Find Scale, and the chord and scale of a Scale to Chords cell. How they are spaced and held,
// and with which sound, the caller decides.

#include "fretboard/display_state.h"
#include "fretboard/model.h"
#include "music/text.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The General MIDI program of a pad. Throws std::out_of_range outside the pad list.
int padProgram(int padIndex);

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
// How long the chord of a Scale to Chords preview sounds under the scale.
inline constexpr int kPreviewChordTicks = 40;
// When the scale's instrument comes back in a Scale to Chords preview.
inline constexpr int kPreviewInstrumentTicks = 50;

// The length of the last picked position: the note interval, but never less than half a second
// below 30 ticks.
constexpr int pickedClosingTicks(int noteIntervalTicks) { return noteIntervalTicks >= 30 ? noteIntervalTicks : 50; }

// Which note table a position is read from: the current tuning's, or the reference tuning in which
// the voicing generator makes every voicing.
enum class TuningTable { Current, Reference };

// The note at a position, counted so that the open low E of a guitar is E3 (note 40); none for a
// slot the tuning lacks. Throws std::out_of_range outside the tables.
std::optional<int> positionNote(const FretboardModel& model, int slot, int fret,
                                TuningTable table = TuningTable::Current);

// The notes of a voicing from the lowest string up: "0 2 2 1 0 0" gives E3 B3 E4 G#4 B4 E5.
// Muted strings are skipped; empty when all are.
std::vector<int> chordNotes(const FretboardModel& model, const Voicing& voicing,
                            TuningTable table = TuningTable::Current);

// A note list run over the octaves in the pattern: C D E F G A B, 1, Up-Down gives C4 D4 ... C5
// B4 ... C4. The run starts between E3 and D#4. Empty for an empty list. Throws
// std::out_of_range for an octave count outside 1..3.
std::vector<int> runNotes(const NoteList& notes, int octaves, PlayPattern pattern);

// The picked positions of the strings the fretboard shows, lower string first and each string from
// fret 0 up.
std::vector<int> pickedPositionNotes(const FretboardModel& model, const PickFlags& picks, const FretboardState& board);

// The list started at the last occurrence of the root and wrapped around: C E G to E gives E G C.
// From the first note when the root is absent.
NoteList rotateToRoot(const NoteList& notes, std::string_view root);

// The picked notes ordered by pitch class from C, one note per class, rotated to the root: what
// the picks play in a run.
NoteList normalisePickedNotes(const TextList& picked, std::string_view root);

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

// The notes of a cell's chord (its first voicing, in the reference tuning) and of the scale run
// from the chord's root.
struct PreviewNotes {
    std::vector<int> chord;
    std::vector<int> run;
};
PreviewNotes previewNotes(const FretboardModel& model, std::string_view cellText, std::string_view heading,
                          const NoteList& scale, const ScalePreview& preview);

} // namespace fretlore
