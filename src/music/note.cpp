#include "music/note.h"

#include "music/pitch.h"

#include <stdexcept>

namespace fretlore {

Note::Note(int index, Spelling spelling) : index_(index), spelling_(spelling)
{
    if (index < 1 || index > 12)
        throw std::out_of_range("note index " + std::to_string(index) + " outside 1..12");
}

std::optional<Note> Note::parse(std::string_view name)
{
    const int index = noteIndex(name);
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

bool crossesC(const Note& low, const Note& high)
{
    // Semitones up from low to the next C and to high, a whole octave where they coincide with low.
    const auto stepsUp = [&low](int index) {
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

} // namespace fretlore
