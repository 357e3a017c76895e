/*
 * Builds and parses Notes, converts between Note and SpelledNote, and writes names in each naming.
 * A Note stores only an index and a sharp/flat flag. SpelledNote::of therefore recovers the letter
 * and alteration from the printed program name, and writeNote renders that pair in the chosen
 * naming. writeNoteName and writeNoteNames first read program-spelled text back into a Note, and
 * leave any item that fails to parse exactly as written.
 */
#include "music/note.h"

#include "music/pitch.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore {

Note::Note(int index, Spelling spelling) : index_(index), spelling_(spelling)
{
    // name() passes index_ straight to the pitch name lookups, so this check is what keeps every
    // Note within 1..12.
    if (index < 1 || index > 12)
        throw std::out_of_range("note index " + std::to_string(index) + " outside 1..12");
}

std::optional<Note> Note::parse(std::string_view name)
{
    const int index = noteIndex(name);
    // noteIndex signals a non-name with 0. A leading 'b' makes the note flat; naturals get Sharp,
    // which name() prints the same as Flat.
    if (index == 0)
        return std::nullopt;
    return Note(index, name.starts_with('b') ? Spelling::Flat : Spelling::Sharp);
}

Note Note::fromName(std::string_view name)
{
    if (const auto note = parse(name))
        return *note;
    throw std::out_of_range("\"" + std::string(name) + "\" is not a note name");
}

std::string_view Note::name() const
{
    return spelling_ == Spelling::Sharp ? pitch::sharpName(index_) : pitch::flatName(index_);
}

std::string_view noteNamingWord(NoteNaming naming) { return kNoteNamingWords[static_cast<int>(naming)]; }

std::optional<NoteNaming> noteNamingFromWord(std::string_view word)
{
    // The cast relies on the enum order matching kNoteNamingWords, word for word.
    for (int i = 0; i < 5; ++i)
        if (kNoteNamingWords[i] == word)
            return static_cast<NoteNaming>(i);
    return std::nullopt;
}

namespace {

// Semitones of the natural letters above C.
constexpr int kLetterSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr char kLetters[7] = {'C', 'D', 'E', 'F', 'G', 'A', 'B'};
constexpr std::string_view kSolfege[7] = {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si"};

std::string signs(int alteration)
{
    // One sign per semitone, so -2 gives "bb", 1 gives "#" and 0 gives an empty text.
    return std::string(static_cast<std::size_t>(alteration < 0 ? -alteration : alteration), alteration < 0 ? 'b' : '#');
}

std::string germanName(const SpelledNote& note)
{
    // B is the German H; its flat is B, its double flat Heses. E and A take "s" where the others
    // take "es".
    const char letter = note.letter == 6 ? 'H' : kLetters[note.letter];
    // B flat is caught before the general rule. B double flat then builds "H" + "es" + "es" =
    // "Heses". Other examples: E flat gives "Es", A double flat gives "Ases", F sharp gives "Fis".
    if (note.letter == 6 && note.alteration == -1)
        return "B";
    std::string name(1, letter);
    for (int i = 0; i < note.alteration; ++i)
        name += "is";
    for (int i = 0; i < -note.alteration; ++i)
        name += (i == 0 && (letter == 'E' || letter == 'A')) ? "s" : "es";
    return name;
}

} // namespace

int SpelledNote::index() const
{
    // The double modulo keeps negative sums in range. For example, C flat is 0 - 1 = -1, which
    // becomes 11 and then pitch class 12, B.
    return ((kLetterSemitones[((letter % 7) + 7) % 7] + alteration) % 12 + 12) % 12 + 1;
}

SpelledNote SpelledNote::of(const Note& note)
{
    const std::string_view name = note.name();
    // Program names put the sign first, so the letter is always the last character. The loop finds
    // it because name() of a valid Note ends in C..B. For example, "#C" gives {0, 1} and "bD"
    // gives {1, -1}.
    const char letter = name.back();
    int l = 0;
    while (kLetters[l] != letter)
        ++l;
    return {l, name.size() == 1 ? 0 : (name.front() == '#' ? 1 : -1)};
}

// An alteration of 0 gets Sharp, which prints the same as Flat for a natural.
Note SpelledNote::note() const { return Note(index(), alteration < 0 ? Spelling::Flat : Spelling::Sharp); }

std::string writeNote(const SpelledNote& note, NoteNaming naming)
{
    // This range check holds for every naming, so even the program naming throws for a double
    // sharp.
    if (note.letter < 0 || note.letter > 6 || note.alteration < -2 || note.alteration > 2)
        throw std::out_of_range("no note name for letter " + std::to_string(note.letter) + " altered by " +
                                std::to_string(note.alteration));
    switch (naming) {
    case NoteNaming::Program:
        // Here the sign comes first: {6, -1} gives "bB". Letter and Key give "Bb"; for a single
        // note, Key writes exactly as Letter does.
        return signs(note.alteration) + kLetters[note.letter];
    case NoteNaming::Letter:
    case NoteNaming::Key:
        return kLetters[note.letter] + signs(note.alteration);
    case NoteNaming::German:
        return germanName(note);
    case NoteNaming::Solfege:
        return std::string(kSolfege[note.letter]) + signs(note.alteration);
    }
    return {};
}

std::string writeNoteName(std::string_view programName, NoteNaming naming)
{
    // The program naming returns the text untouched, even text that is no note name.
    if (naming == NoteNaming::Program)
        return std::string(programName);
    const auto note = Note::parse(programName);
    return note ? writeNote(*note, naming) : std::string(programName);
}

std::string writeNoteNames(std::string_view programNames, NoteNaming naming)
{
    std::string written;
    std::size_t from = 0;
    // The "<=" bound lets the segment after the last blank be written too. An empty text yields
    // one empty item, and consecutive blanks keep their empty items, so the blank count of the
    // input is preserved.
    while (from <= programNames.size()) {
        const std::size_t blank = std::min(programNames.find(' ', from), programNames.size());
        if (from > 0)
            written += ' ';
        written += writeNoteName(programNames.substr(from, blank - from), naming);
        from = blank + 1;
    }
    return written;
}

bool crossesC(const Note& low, const Note& high)
{
    // Semitones up from low to the next C and to high, a whole octave where they coincide with low.
    const auto stepsUp = [&low](int index) {
        // For example, low A (10) and high #C (2): the next C is (1 - 10 + 12) % 12 = 3 steps up
        // and #C is 4, so 3 <= 4 gives true. From C to C both distances are 12, which also gives
        // true.
        const int steps = (index - low.index() + 12) % 12;
        return steps == 0 ? 12 : steps;
    };
    return stepsUp(1) <= stepsUp(high.index());
}

NoteList parseNoteList(std::string_view text)
{
    NoteList notes;
    for (const std::string& item : splitAt(text, ","))
        notes.push_back(Note::fromName(item));
    return notes;
}

std::string noteListText(const NoteList& notes)
{
    std::string out;
    for (const Note& note : notes) {
        if (!out.empty())
            out += ',';
        out += note.name();
    }
    return out;
}

std::string noteListText(const NoteList& notes, NoteNaming naming)
{
    std::string out;
    for (const Note& note : notes) {
        if (!out.empty())
            out += ',';
        // Each Note goes through SpelledNote::of, so it keeps the sharp or flat spelling it
        // carries.
        out += writeNote(note, naming);
    }
    return out;
}

} // namespace fretlore
