#pragma once
// A note as a value: its pitch class and the spelling it was written in. Text becomes a Note where
// it enters the program (a command-line argument, a tuning, a list of picked notes) and a name
// again only where it leaves.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

enum class Spelling { Sharp, Flat };

class Note {
public:
    // C.
    constexpr Note() = default;
    // index 1..12 from C; throws std::out_of_range outside.
    Note(int index, Spelling spelling);

    // A name in the program's spelling ("#C", "bD", "E"); nullopt for anything else.
    static std::optional<Note> parse(std::string_view name);
    // The same, but throws std::out_of_range for a text that is no note name.
    static Note fromName(std::string_view name);

    int index() const { return index_; }
    Spelling spelling() const { return spelling_; }
    // The name as spelled; the naturals read the same in either spelling.
    std::string_view name() const;
    Note respelled(Spelling spelling) const { return Note(index_, spelling); }
    bool samePitchClass(const Note& other) const { return index_ == other.index_; }

    // Equal notes print the same name: "C" is "C" in either spelling, "#C" is not "bD".
    bool operator==(const Note& other) const { return name() == other.name(); }

private:
    int index_ = 1;
    Spelling spelling_ = Spelling::Sharp;
};

// True when a C lies in the half-open interval (low, high] going upwards; a note to itself spans
// a whole octave.
bool crossesC(const Note& low, const Note& high);

using NoteList = std::vector<Note>;

// A comma-separated list in the program's spelling; empty items are skipped. Throws
// std::out_of_range for an item that is no note name.
NoteList parseNoteList(std::string_view text);
// The names joined with commas: "C,bE,G".
std::string noteListText(const NoteList& notes);

} // namespace fretlore
