#pragma once
// A voice-led progression as the player plays it: at a tempo, each chord strummed from its lowest
// string or picked as an arpeggio over its beats, after a bar of count-in clicks; and the same
// performance as a standard MIDI file.
//
// The player's ticks are 10 ms; a beat of the metre lasts 6000 / tempo of them.

#include "progressions/planner.h"
#include "sound/midi_stream.h"
#include "sound/phrase.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fretlore {

inline constexpr int kSlowestTempo = 40;
inline constexpr int kFastestTempo = 240;
// The General MIDI woodblock that clicks the count-in, and the note it clicks on.
inline constexpr int kCountInProgram = 115;
inline constexpr int kCountInNote = 76;

enum class ChordPattern { Strum, Arpeggio };
std::string_view patternWord(ChordPattern pattern); // "strum", "arpeggio"
std::optional<ChordPattern> readPatternWord(std::string_view word);

struct PerformanceSettings {
    int tempo = 90; // beats a minute, kSlowestTempo..kFastestTempo
    ChordPattern pattern = ChordPattern::Strum;
    bool countIn = true;
    int program = 25; // the General MIDI steel-string guitar
};

struct Performance {
    sound::Phrase phrase;
    std::vector<std::uint32_t> chordStarts; // player ticks from the phrase's start, per chord
    std::uint32_t countInTicks = 0;         // where the first chord begins
    std::uint32_t length = 0;               // where the last chord ends
};

// Throws std::out_of_range for a tempo outside kSlowestTempo..kFastestTempo.
//
// From a later beat (counted from the start, the count-in's beats included) it is the rest of the
// same performance, as a change of tempo while it plays takes it up: what lies before that beat left
// out (the sounds chosen before it still chosen), a strummed chord still ringing on the beat struck
// again there, and the ticks counted from the beat. Nothing is left from the last beat on.
Performance perform(const PlannedProgression& plan, const PerformanceSettings& settings, int fromBeat = 0);

// The beats of the whole performance, the count-in's included.
int performanceBeats(const PlannedProgression& plan, const PerformanceSettings& settings);

// The chord sounding at a tick of the performance: the last chord started at or before it; none in
// the count-in or after the end.
std::optional<std::size_t> chordAt(const Performance& performance, std::uint32_t tick);

// A standard MIDI file (format 0, one track) of a player's stream: 50 ticks to a quarter at 120 beats
// a minute, so that its ticks are the player's 10 ms.
std::vector<std::uint8_t> midiFile(const sound::StreamBuffer& stream);

} // namespace fretlore
