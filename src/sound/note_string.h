#pragma once
// The note-string parser: turns a text such as "E3,7,B3,E4;150" into a time-ordered list of program
// changes, note ons and note offs, measured in ticks of 10 ms.
//
// Syntax in short: comma-separated items, blanks ignored, letters case-insensitive. An item is
// [delay;]note[;duration], [delay;]In[;duration] (a program change to instrument n), or a bare
// number (sets the running delay). A note is "N" and a MIDI note number, or a name (C, C#, C+, D-,
// ..., B) with an optional octave 0..10; note number = octave * 12 + pitch class.

#include "sound/instruments.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace fretlore::sound {

inline constexpr int kTicksPerQuarter = 50; // at 500,000 us per quarter: one tick = 10 ms
inline constexpr int kTicksPerSecond = 100;

// The player's properties. All but the last two shape a stream. The values are expected inside
// their ranges (the player clamps them); the parser and the builder clamp again so that any input
// is safe.
struct PlayerSettings {
    int volume = 100; // 0..100
    int pan = 0;      // -100..100
    int reverb = 0;   // 0..100
    int chorus = 0;   // 0..100
    bool sustain = false;
    int modulation = 0;          // 0..100
    int pitchBend = 0;           // -120..120, tenths of a semitone
    int pitchBendDelay = 0;      // 0..100
    int pitchBendDuration = 100; // 0..100
    std::uint32_t duration = 50;
    int octave = 4;          // 0..10
    int instrument = 0;      // 0..174
    int channel = 0;         // 0..15
    int note = 0;            // 0..11, the pitch class of the player's own note
    std::uint32_t loops = 1; // passes of each stream; 0 repeats it until stopped

    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

// Clamps every ranged field into its range, as the player's setters do.
PlayerSettings clamped(PlayerSettings settings);

enum class ListEventKind { ProgramChange, NoteOn, NoteOff };

// One record of the intermediate event list.
struct ListEvent {
    std::int64_t time = 0; // ticks from the start of the string
    ListEventKind kind = ListEventKind::NoteOn;
    int value = 0; // program or drum sound for a program change; note or drum sound
    int channel = 0;

    friend bool operator==(const ListEvent&, const ListEvent&) = default;
};

struct ParsedNotes {
    std::vector<ListEvent> events; // sorted by time
    bool chord = true;             // every item had delay 0 and all durations were equal
};

// Parses a note string under the given settings. Never fails: items that are not understood make
// no event.
ParsedNotes parseNoteString(std::string_view text, const PlayerSettings& settings);

// What one item of a note string holds besides its delay and length.
struct ItemContent {
    enum class Kind { Nothing, Note, Program };
    Kind kind = Kind::Nothing;
    std::int64_t value = 0; // note number or program, valid or not
};

// The one rule that times the items of a note string and of a phrase: the running delay and length,
// the clock, the chord flag, and which channel each event goes to.
class EventTimeline {
public:
    explicit EventTimeline(const PlayerSettings& settings);

    std::int64_t runningDelay() const { return runningDelay_; }
    std::int64_t runningLength() const { return runningLength_; }

    // One item with its delay and length resolved (the running values where it gave none); a
    // negative delay or length is a field that was not a number. Makes events only for a valid item.
    void add(std::int64_t delay, ItemContent content, std::int64_t length);

    // The events in time order.
    ParsedNotes finish() &&;

private:
    PlayerSettings settings_;
    ParsedNotes result_;
    std::int64_t runningDelay_ = 0;
    std::int64_t runningLength_ = 0;
    std::int64_t clock_ = 0;
    std::int64_t earlierLength_ = -1;
    bool channelIsDrum_ = false;
    int eventChannel_ = 0;
    int drumSound_ = 0;
};

// The event list of a single note: program change to the instrument, note on at 0 and note off
// after the settings' duration, on the channel the parser would use. The note is clamped to 0..127.
ParsedNotes singleNoteEvents(int note, const PlayerSettings& settings);

// Pitch class of a note name of the player ("C", "C#", "C+", "D-", ... "B"), upper case; -1 when
// the name is not one of them.
int pitchClassOfName(std::string_view name);

// Orders events by time; at equal times program changes first, then note offs, then note ons,
// each group in its original order. A note off that ends a note of zero length stays after that
// note's on, so that the note does not hang.
void sortListEvents(std::vector<ListEvent>& events);

} // namespace fretlore::sound
