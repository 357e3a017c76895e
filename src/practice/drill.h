#pragma once
// The drills, what a player sets for them, and the names the drills ask about: notes spelled as
// the player chose, the twelve intervals and the chord types of each level.

#include "music/note.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore::practice {

enum class Drill { FindNote, NameNote, NameChord, Interval, PlayPosition };

inline constexpr std::array<Drill, 5> kDrills = {Drill::FindNote, Drill::NameNote, Drill::NameChord, Drill::Interval,
                                                 Drill::PlayPosition};

// "find-note", "name-note", "name-chord", "interval", "play-position": the command line's words and the
// file's.
std::string_view drillWord(Drill drill);
std::optional<Drill> drillFromWord(std::string_view word);
// "Find the note", ...
std::string_view drillTitle(Drill drill);

// How notes are written in questions and on the note buttons; answers are read in any spelling.
enum class NoteSpelling { Sharps, Flats, Both };

enum class ChordLevel { Triads, Sevenths, All };

inline constexpr int kHighestDrillFret = 24;
// 0 questions: the drill runs until the player stops it.
inline constexpr std::array<int, 4> kQuestionCounts = {10, 20, 50, 0};
inline constexpr int kEndless = 0;
// With the timer on, an answer not given in this time counts as wrong.
inline constexpr int kTimeLimitMillis = 10000;
// Finding every place of a note takes longer.
inline constexpr int kFindTimeLimitMillis = 30000;

struct DrillSettings {
    int lowFret = 0;
    int highFret = 12;
    // By string slot 1..7 (index 0 is slot 1); slots the fretboard lacks are ignored.
    std::array<bool, 7> strings = {true, true, true, true, true, true, true};
    NoteSpelling spelling = NoteSpelling::Both;
    int questions = 20;
    bool timer = false;
    ChordLevel chordLevel = ChordLevel::Triads;
    // The interval's two notes sound together instead of one after the other.
    bool intervalTogether = false;

    // Throws std::out_of_range for frets outside 0..24 or a low fret above the high one, or a
    // negative question count.
    void check() const;
    bool operator==(const DrillSettings&) const = default;
};

// "minor 2nd" for 1 ... "octave" for 12; throws std::out_of_range outside 1..12.
std::string_view intervalName(int semitones);
// "m2", "M2", "m3", "M3", "P4", "TT", "P5", "m6", "M6", "m7", "M7", "P8".
std::string_view intervalShortName(int semitones);
// 1..12 for a full or short name (the full name in any letter case); nullopt for anything else.
std::optional<int> readIntervalName(std::string_view text);

// The chord type keys a level draws from, in catalogue order.
std::vector<std::string_view> chordLevelKeys(ChordLevel level);

// A note typed by a player: "C", "c", "#C", "C#", "c#", "bD", "Db", "db"; nullopt for anything else.
std::optional<Note> readPlayerNote(std::string_view text);
// The same for a player who writes notes in a naming: German and solfege names are read only as
// those namings read them ("B" is B flat in German); the others forgive the letter's case too.
std::optional<Note> readPlayerNote(std::string_view text, NoteNaming naming);

} // namespace fretlore::practice
