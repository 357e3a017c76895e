/*
 * Turns typed note text into the program's spelling, with readNote as the core. For the program,
 * letter and key namings, the exact or sign-swapped form is tried first. Letter and key then fall
 * back to writing all 35 letter/alteration pairs with writeNote and comparing each to the text;
 * that comparison is the only path for German and solfege. The string readers then format the
 * resulting Note as a program name, a sharp root, a comma list or a seven-entry tuning string.
 */
#include "music/note_input.h"

#include "music/pitch.h"
#include "music/text.h"

#include <cctype>

namespace fretlore {

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A name that the naming itself writes for some letter and alteration, compared as the naming reads.
std::optional<SpelledNote> readWritten(std::string_view text, NoteNaming naming, bool anyCase)
{
    // With anyCase both sides are lowered, so "fis" matches "Fis". The search runs letter by
    // letter from C, and within each letter from -2 up, returning the first match.
    const std::string wanted = anyCase ? lowered(text) : std::string(text);
    for (int letter = 0; letter < 7; ++letter)
        for (int alteration = -2; alteration <= 2; ++alteration) {
            const SpelledNote note{letter, alteration};
            const std::string name = writeNote(note, naming);
            if ((anyCase ? lowered(name) : name) == wanted)
                return note;
        }
    return std::nullopt;
}

} // namespace

std::optional<Note> readNote(std::string_view text, NoteNaming naming)
{
    if (naming != NoteNaming::German && naming != NoteNaming::Solfege) {
        // "C#" succeeds here, but "E#" fails and goes on to readWritten, which finds {2, 1}. That
        // pair becomes Note 6 sharp, named "F".
        if (const auto name = readNoteName(text))
            return Note::parse(*name);
        // The program naming accepts only what the plain readNoteName accepts: exact program names
        // or the two-character swap.
        if (naming == NoteNaming::Program)
            return std::nullopt;
    }
    // Letter and key also reach this point, but they match case-sensitively.
    const bool anyCase = naming == NoteNaming::German || naming == NoteNaming::Solfege;
    if (const auto note = readWritten(text, naming, anyCase))
        return note->note();
    return std::nullopt;
}

std::optional<std::string> readNoteName(std::string_view text, NoteNaming naming)
{
    if (const auto note = readNote(text, naming))
        return std::string(note->name());
    return std::nullopt;
}

std::optional<std::string> readRoot(std::string_view text, NoteNaming naming)
{
    // A flat root is respelled sharp, so "Bb" becomes "#A".
    if (const auto note = readNote(text, naming))
        return std::string(note->respelled(Spelling::Sharp).name());
    return std::nullopt;
}

std::optional<std::string> readNoteName(std::string_view text)
{
    if (isNoteName(text))
        return std::string(text);
    // Only a two-character text with the sign second is swapped, as in "Bb" to "bB". Longer forms
    // such as "C##" are left to readWritten.
    if (text.size() == 2 && (text[1] == '#' || text[1] == 'b')) {
        std::string swapped{text[1], text[0]};
        if (isNoteName(swapped))
            return swapped;
    }
    return std::nullopt;
}

std::optional<std::string> readNoteList(std::string_view text) { return readNoteList(text, NoteNaming::Program); }

std::optional<std::string> readNoteList(std::string_view text, NoteNaming naming)
{
    TextList notes;
    for (const auto& item : splitAt(text, ",")) {
        const auto note = readNoteName(item, naming);
        // One bad item rejects the whole list.
        if (!note)
            return std::nullopt;
        notes.push_back(*note);
    }
    return join(notes);
}

std::optional<std::string> readRoot(std::string_view text)
{
    const auto note = readNoteName(text);
    if (!note)
        return std::nullopt;
    return respell(*note, "#");
}

std::optional<std::string> readTuningString(std::string_view text)
{
    return readTuningString(text, NoteNaming::Program);
}

std::optional<std::string> readTuningString(std::string_view text, NoteNaming naming)
{
    const TextList entries = splitAt(text, ",");
    // Anything other than exactly seven entries fails. An "x" entry is copied unchanged and is
    // never passed to the note readers.
    if (entries.size() != 7)
        return std::nullopt;
    TextList out;
    for (const auto& entry : entries) {
        if (entry == "x") {
            out.push_back(entry);
            continue;
        }
        const auto note = readNoteName(entry, naming);
        if (!note)
            return std::nullopt;
        out.push_back(*note);
    }
    return join(out);
}

} // namespace fretlore
