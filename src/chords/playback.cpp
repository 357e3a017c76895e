/*
 * Turns fretboard positions, voicings, note lists and picks into note numbers, each computed as
 * octave * 12 + pitch index - 1, where the index counts from 1 at C. positionNote reads one
 * position. chordNotes and pickedPositionNotes walk the slots from the highest number, the lowest
 * string, down through it. runNotes builds a sequence from a note list that rotateToRoot or
 * normalisePickedNotes prepared. previewNotes joins cellChord, chordNotes and runNotes for one
 * Scale to Chords cell.
 */
#include "chords/playback.h"

#include "chords/voicings.h"
#include "music/pitch.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore {

int padProgram(int padIndex)
{
    if (padIndex < 0 || padIndex >= static_cast<int>(kPadSounds.size()))
        throw std::out_of_range("synth sound " + std::to_string(padIndex) + " is not on the pad list");
    return kPadSounds[static_cast<std::size_t>(padIndex)].program;
}

std::optional<int> positionNote(const FretboardModel& model, int slot, int fret, TuningTable table)
{
    const bool reference = table == TuningTable::Reference;
    const std::string& note = reference ? model.referenceNoteAt(slot, fret) : model.noteAt(slot, fret);
    // A slot the tuning lacks yields text that is no note name, so the position has no note.
    if (!isNoteName(note))
        return std::nullopt;
    // The tables count the octave from the low E string's; the player counts two more.
    const int octave = (reference ? model.referenceOctaveAt(slot, fret) : model.octaveAt(slot, fret)) + 2;
    // Worked example: a table octave of 1 for E (index 5) gives (1 + 2) * 12 + 5 - 1 = 40.
    return octave * 12 + noteIndex(note) - 1;
}

std::vector<int> chordNotes(const FretboardModel& model, const Voicing& voicing, TuningTable table)
{
    std::vector<int> notes;
    for (int slot = voicing.stringCount(); slot >= 1; --slot) {
        // voicing.fret gives nothing for a muted string, so that string is skipped.
        if (const auto fret = voicing.fret(slot))
            if (const auto note = positionNote(model, slot, *fret, table))
                notes.push_back(*note);
    }
    return notes;
}

std::vector<int> runNotes(const NoteList& notes, int octaves, PlayPattern pattern)
{
    if (octaves < 1 || octaves > 3)
        throw std::out_of_range("a sequence runs over 1 to 3 octaves");
    if (notes.empty())
        return {};

    // A list starting on E..B begins in octave 3 and one starting on C..D# in octave 4; C gives 4
    // * 12 + 1 - 1 = 48.
    int octave = notes.front().index() >= 5 ? 3 : 4;
    std::vector<int> run;
    const Note* previous = nullptr;
    auto add = [&](const Note& note) {
        // The octave rises only when crossesC reports that C lies between two consecutive notes,
        // so the list order sets the register.
        if (previous && crossesC(*previous, note))
            ++octave;
        run.push_back(octave * 12 + note.index() - 1);
        previous = &note;
    };
    for (int pass = 0; pass < octaves; ++pass)
        for (const Note& note : notes)
            add(note);
    // Every pattern but Up closes on the first note again, one octave above the start.
    if (pattern != PlayPattern::Up)
        add(notes.front());
    // Down patterns reverse the whole upward run, including that closing note.
    if (!upwardFirst(pattern))
        std::reverse(run.begin(), run.end());
    if (thereAndBack(pattern))
        for (std::size_t i = run.size() - 1; i-- > 0;)
            run.push_back(run[i]);
    return run;
}

std::vector<int> pickedPositionNotes(const FretboardModel& model, const PickFlags& picks, const FretboardState& board)
{
    std::vector<int> notes;
    const int lastFret = std::min(board.fretCount, kOctaveFrets - 1);
    // Slot numbers fall as the strings rise: the last slot is the lowest string.
    for (int slot = board.lastSlot; slot >= board.firstSlot; --slot) {
        for (int fret = 0; fret <= lastFret; ++fret) {
            // The at calls throw when a slot or fret lies outside the pick table.
            if (!picks.at(static_cast<std::size_t>(slot - 1)).at(static_cast<std::size_t>(fret)))
                continue;
            if (const auto note = positionNote(model, slot, fret))
                notes.push_back(*note);
        }
    }
    return notes;
}

NoteList rotateToRoot(const NoteList& notes, std::string_view root)
{
    const std::optional<Note> rootNote = Note::parse(root);
    // start stays 0 when the root fails to parse or is absent; a later match overwrites an earlier
    // one.
    std::size_t start = 0;
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (rootNote && notes[i].samePitchClass(*rootNote))
            start = i;
    NoteList rotated;
    for (std::size_t k = 0; k < notes.size(); ++k)
        rotated.push_back(notes[(start + k) % notes.size()].respelled(Spelling::Sharp));
    return rotated;
}

NoteList normalisePickedNotes(const TextList& picked, std::string_view root)
{
    std::array<bool, 12> present{};
    // Repeated pitch classes collapse to one entry, and names with index 0 or below are dropped.
    for (const std::string& note : picked)
        if (const int index = noteIndex(note); index > 0)
            present[static_cast<std::size_t>(index - 1)] = true;
    NoteList ordered;
    for (int index = 1; index <= 12; ++index)
        if (present[static_cast<std::size_t>(index - 1)])
            ordered.emplace_back(index, Spelling::Sharp);
    return rotateToRoot(ordered, root);
}

CellChord cellChord(std::string_view cellText, std::string_view heading)
{
    std::string_view rest = cellText;
    // If the cell does not start with the heading, the whole text follows the "T".
    if (rest.starts_with(heading))
        rest.remove_prefix(heading.size());
    return {"T" + std::string(rest), respell(heading, "#")};
}

PreviewNotes previewNotes(const FretboardModel& model, std::string_view cellText, std::string_view heading,
                          const NoteList& scale, const ScalePreview& preview)
{
    const CellChord chord = cellChord(cellText, heading);
    return {chordNotes(model, firstVoicing(chord.key, chord.root), TuningTable::Reference),
            runNotes(rotateToRoot(scale, chord.root), preview.octaves, preview.pattern)};
}

} // namespace fretlore
