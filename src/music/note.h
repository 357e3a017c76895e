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

// How notes are written for the player. Program: the catalogue's own spelling, sign first ("#F",
// "bE"). Letter: the letter first ("F#", "Eb"). Key: letter first, and a chord or scale spelled from
// its root with one letter per degree ("Bb7" = Bb D F Ab). German ("Fis", "Es", "H" for B, "B" for Bb)
// and solfege ("Do", "Re#", "Sib") spell chords and scales by key too.
enum class NoteNaming { Program, Letter, Key, German, Solfege };

inline constexpr std::string_view kNoteNamingWords[] = {"program", "letter", "key", "german", "solfege"};
std::string_view noteNamingWord(NoteNaming naming);
std::optional<NoteNaming> noteNamingFromWord(std::string_view word);
// True for the namings that spell a chord or scale from its root.
inline bool spellsByKey(NoteNaming naming)
{
    return naming == NoteNaming::Key || naming == NoteNaming::German || naming == NoteNaming::Solfege;
}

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

// A note as written on a staff: a letter (0 = C .. 6 = B) and its alteration in semitones, -2..2.
// Spelling by key needs the names the program's own seventeen lack ("E#", "Cb", "F##").
struct SpelledNote {
    int letter = 0;
    int alteration = 0;

    // The pitch class 1..12 from C.
    int index() const;
    // The spelling a Note keeps: "#C" is C raised, "bD" is D lowered.
    static SpelledNote of(const Note& note);
    // The Note of the same pitch class, sharp when raised and flat when lowered.
    Note note() const;
    bool operator==(const SpelledNote&) const = default;
};

// The one writer of a note name for the player. The program's naming writes the sign first ("#C");
// a Note's own name() is that naming.
std::string writeNote(const SpelledNote& note, NoteNaming naming);
inline std::string writeNote(const Note& note, NoteNaming naming) { return writeNote(SpelledNote::of(note), naming); }

// True when a C lies in the half-open interval (low, high] going upwards; a note to itself spans
// a whole octave.
bool crossesC(const Note& low, const Note& high);

using NoteList = std::vector<Note>;

// A comma-separated list in the program's spelling; empty items are skipped. Throws
// std::out_of_range for an item that is no note name.
NoteList parseNoteList(std::string_view text);
// The names joined with commas: "C,bE,G".
std::string noteListText(const NoteList& notes);
// The same in a naming; notes out of any chord or scale, so "key" writes them as "letter" does.
std::string noteListText(const NoteList& notes, NoteNaming naming);
// A name in the program's spelling ("#F", "bE", "x" and other text left as it is) written in a naming.
std::string writeNoteName(std::string_view programName, NoteNaming naming);
// Names separated by blanks, each so ("#C bD" letter first is "C# Db").
std::string writeNoteNames(std::string_view programNames, NoteNaming naming);

} // namespace fretlore
