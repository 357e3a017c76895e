#pragma once
// What the player got right and wrong over all sessions, per drill and per fretboard type: for every
// position of the neck, and for the notes, chord types and intervals the drills ask about.
//
// Kept as text ("practice.ini"), one counter a line after a header line:
//
//   fretlore practice 1
//   DRILL<TAB>BOARD<TAB>KIND<TAB>VALUE<TAB>RIGHT<TAB>WRONG<TAB>MILLIS
//
// DRILL a drill's word ("name-note"), BOARD a fretboard type 0..8, KIND "position" (VALUE
// "SLOT/FRET"), "note" (a sharp-spelled name), "chord" (a chord type key) or "interval" (1..12
// semitones); MILLIS the time spent on those answers. Reading is strict: a text that is not exactly
// this shape is refused whole, so that a damaged or foreign file is never half believed.

#include "practice/drill.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace fretlore::practice {

// What an answer was about.
struct Item {
    enum class Kind { Position, Note, Chord, Interval };
    Kind kind = Kind::Position;
    int first = 0;  // slot, note index 1..12 or semitones
    int second = 0; // fret
    std::string chord;

    static Item position(int slot, int fret) { return {Kind::Position, slot, fret, {}}; }
    static Item note(int index) { return {Kind::Note, index, 0, {}}; }
    static Item chordType(std::string_view key) { return {Kind::Chord, 0, 0, std::string(key)}; }
    static Item interval(int semitones) { return {Kind::Interval, semitones, 0, {}}; }

    auto operator<=>(const Item&) const = default;
    bool operator==(const Item&) const = default;
};

struct Counter {
    std::int64_t right = 0;
    std::int64_t wrong = 0;
    std::int64_t millis = 0;

    std::int64_t answers() const { return right + wrong; }
    // Right answers as a share 0..1; nullopt before any answer.
    std::optional<double> successRate() const;
    bool operator==(const Counter&) const = default;
};

class Statistics {
public:
    struct Key {
        Drill drill;
        int board;
        Item item;
        auto operator<=>(const Key&) const = default;
        bool operator==(const Key&) const = default;
    };

    void record(Drill drill, int board, const Item& item, bool right, std::int64_t millis);
    // A zero counter when nothing was recorded.
    Counter counter(Drill drill, int board, const Item& item) const;
    // Every position counter of one drill on one fretboard type, for the map of the neck.
    std::map<Item, Counter> positions(Drill drill, int board) const;

    // What was recorded here since these statistics were `earlier` (counters only grow between
    // saves), and the counters of changes added to these: how two windows' answers meet in one file.
    Statistics changesSince(const Statistics& earlier) const;
    void add(const Statistics& changes);

    bool empty() const { return counters_.empty(); }
    void clear() { counters_.clear(); }

    std::string format() const;
    // nullopt for a text that is not a statistics file.
    static std::optional<Statistics> parse(std::string_view text);

    bool operator==(const Statistics&) const = default;

private:
    std::map<Key, Counter> counters_;
};

inline constexpr std::string_view kStatisticsHeader = "fretlore practice 1";

} // namespace fretlore::practice
