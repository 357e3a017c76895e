#pragma once
// Tunings of one's own: named open strings that the player adds, listed after the 57 rows of the
// catalogue (row 57 is the first of one's own) under the category "mine", for the fretboards with as
// many strings.
//
// They are kept as text, one tuning a line: the name, a TAB, and the open strings lowest first as
// the catalogue writes them ("Open C#\t#C,#G,#C,#G,#C,F"). Reading goes line by line: a bad line is
// skipped with a warning, and the rest load.

#include "music/note.h"
#include "music/tuning.h"
#include "music/tunings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

inline constexpr int kMostOwnTunings = 200;
inline constexpr int kLongestTuningName = 40;
inline constexpr std::string_view kOwnTuningCategory = "mine";

struct OwnTuning {
    std::string name;
    std::string notes; // lowest string first, comma-separated: "D,A,D,G,B,E"
    bool operator==(const OwnTuning&) const = default;
};

// Why the text cannot name a tuning, in words; empty when it can: 1 to 40 printable characters
// (UTF-8), none of them invisible or a text-direction control, not blank, no blank at either end.
std::string badTuningName(std::string_view name);

// The open strings of a tuning lowest first, when its strings are those of one of the fretboards
// (four in slots 3..6, five in 3..7, six in 1..6, seven in 1..7); nullopt otherwise.
std::optional<std::string> lowestFirstNotes(const Tuning& tuning);

class OwnTunings {
public:
    // One tuning a line; every line skipped (malformed, a bad name or notes, a name given twice, more
    // than kMostOwnTunings) adds one warning that names its line.
    static OwnTunings parse(std::string_view text, std::vector<std::string>* warnings = nullptr);
    // One line a tuning, each ending in LF.
    std::string format() const;

    const std::vector<OwnTuning>& all() const { return tunings_; }
    int count() const { return static_cast<int>(tunings_.size()); }
    // The index of the tuning of that name (exact), if there is one.
    std::optional<int> find(std::string_view name) const;

    // Adds the tuning, or replaces the open strings of the one with that name. Throws
    // std::invalid_argument with the reason for a bad name, strings no fretboard has, or a tuning
    // beyond kMostOwnTunings.
    void add(std::string_view name, const Tuning& tuning);
    // Renames and retunes the tuning at index; the same reasons, and std::out_of_range for an index
    // outside the list.
    void replace(int index, std::string_view name, const Tuning& tuning);
    // False when there is no tuning of that name.
    bool remove(std::string_view name);

    bool operator==(const OwnTunings&) const = default;

private:
    std::vector<OwnTuning> tunings_;
};

// The tunings of one's own that the program lists: read at start-up, replaced after every change,
// on the one thread that reads them.
const OwnTunings& ownTunings();
void setOwnTunings(OwnTunings tunings);

// Every row the program lists: the catalogue's 57, then one's own.
int listedTuningCount();

struct ListedTuning {
    std::string name;
    std::string category; // without the catalogue's trailing blank
    std::string notes;    // lowest string first
};
// Throws std::out_of_range for a row outside 0..listedTuningCount() - 1.
ListedTuning listedTuning(int row);
// Its notes written in a naming ("bE,bA" letter first is "Eb,Ab"), as listed in the program's.
std::string listedTuningNotes(const ListedTuning& tuning, NoteNaming naming);
// The tuning string of any listed row; throws std::out_of_range outside.
std::string listedTuningString(int row);
// The first listed row of that name (exact); nullopt when none has it.
std::optional<int> listedRowNamed(std::string_view name);

// The rows a fretboard of the catalogue run lists: the run, then one's own tunings with as many
// strings as the run's first row.
std::vector<int> listedRows(TuningRun run);

} // namespace fretlore
