#include "chords/playback.h"

#include "chords/voicings.h"
#include "music/pitch.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore {

namespace {

// "#F" -> "F#": the player reads the sign after the letter.
std::string letterFirst(std::string_view sharpName)
{
    if (sharpName.size() == 2 && sharpName[0] == '#')
        return std::string{sharpName[1], '#'};
    return std::string(sharpName);
}

// Puts "item," just after the first comma, or in front when there is none.
std::string insertAfterFirstComma(std::string_view text, int item)
{
    const std::string number = std::to_string(item) + ",";
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return number + std::string(text);
    std::string out(text.substr(0, comma + 1));
    out += number;
    out += text.substr(comma + 1);
    return out;
}

} // namespace

std::string padItem(int padIndex)
{
    if (padIndex < 0 || padIndex >= static_cast<int>(kPadSounds.size()))
        throw std::out_of_range("synth sound " + std::to_string(padIndex) + " is not on the pad list");
    return "i" + std::to_string(kPadSounds[static_cast<std::size_t>(padIndex)].program);
}

std::string positionNoteText(const FretboardModel& model, int slot, int fret, TuningTable table)
{
    const bool reference = table == TuningTable::Reference;
    const std::string& note = reference ? model.referenceNoteAt(slot, fret) : model.noteAt(slot, fret);
    if (!isNoteName(note))
        return {};
    const int octave = reference ? model.referenceOctaveAt(slot, fret) : model.octaveAt(slot, fret);
    return letterFirst(note) + std::to_string(octave + 2);
}

std::string chordString(const FretboardModel& model, const Voicing& voicing, TuningTable table)
{
    std::string out;
    for (int slot = voicing.stringCount(); slot >= 1; --slot) {
        const auto fret = voicing.fret(slot);
        if (!fret)
            continue;
        const std::string note = positionNoteText(model, slot, *fret, table);
        if (!note.empty())
            out += note + ",";
    }
    return out;
}

std::string strumString(std::string_view chord, int chordIntervalTicks)
{
    if (chord.empty())
        return {};
    return insertAfterFirstComma(chord, chordIntervalTicks);
}

std::string sequenceNotes(std::string_view notes, int octaves, PlayPattern pattern)
{
    if (octaves < 1 || octaves > 3)
        throw std::out_of_range("a sequence runs over 1 to 3 octaves");
    TextList pieces = splitAt(notes, ",");
    if (pieces.empty())
        return {};
    for (std::string& piece : pieces) {
        if (!isNoteName(piece))
            throw std::out_of_range("\"" + piece + "\" is not a note name");
        piece = respell(piece, "#");
    }

    int octave = noteIndex(pieces.front()) >= 5 ? 3 : 4;
    TextList run;
    std::string previous;
    auto add = [&](const std::string& note) {
        if (!previous.empty() && crossesC(previous, note))
            ++octave;
        run.push_back(letterFirst(note) + std::to_string(octave));
        previous = note;
    };
    for (int pass = 0; pass < octaves; ++pass)
        for (const std::string& note : pieces)
            add(note);
    if (pattern != PlayPattern::Up)
        add(pieces.front());
    if (!upwardFirst(pattern))
        std::reverse(run.begin(), run.end());
    if (thereAndBack(pattern))
        for (std::size_t i = run.size() - 1; i-- > 0;)
            run.push_back(run[i]);
    return join(run);
}

std::string sequenceString(std::string_view sequence, int noteIntervalTicks)
{
    if (sequence.empty())
        return {};
    return insertAfterFirstComma(sequence, noteIntervalTicks) + ";" + std::to_string(kSequenceClosingTicks);
}

std::string pickedPositionsString(const FretboardModel& model, const PickFlags& picks, const FretboardState& board,
                                  int noteIntervalTicks)
{
    std::string list;
    const int lastFret = std::min(board.fretCount, kOctaveFrets - 1);
    // Slot numbers fall as the strings rise: the last slot is the lowest string.
    for (int slot = board.lastSlot; slot >= board.firstSlot; --slot) {
        for (int fret = 0; fret <= lastFret; ++fret) {
            if (!picks.at(static_cast<std::size_t>(slot - 1)).at(static_cast<std::size_t>(fret)))
                continue;
            const std::string note = positionNoteText(model, slot, fret);
            if (!note.empty())
                list += note + ",";
        }
    }
    if (list.empty())
        return {};
    std::string out = insertAfterFirstComma(list, noteIntervalTicks);
    out.back() = ';';
    out += std::to_string(noteIntervalTicks >= 30 ? noteIntervalTicks : 50);
    return out;
}

std::string padString(const FretboardModel& model, const Voicing& voicing, int padIndex, TuningTable table)
{
    std::string chord = chordString(model, voicing, table);
    if (chord.empty())
        return {};
    chord.back() = ';';
    return padItem(padIndex) + "," + chord + std::to_string(kPadHoldTicks);
}

std::string rotateToRoot(std::string_view notes, std::string_view root)
{
    TextList pieces = splitAt(notes, ",");
    const std::string sharpRoot = respell(root, "#");
    std::size_t start = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces[i] = respell(pieces[i], "#");
        if (pieces[i] == sharpRoot)
            start = i;
    }
    std::string out;
    for (std::size_t k = 0; k < pieces.size(); ++k)
        out += pieces[(start + k) % pieces.size()] + ",";
    return out;
}

std::string normalisePickedNotes(const TextList& picked, std::string_view root)
{
    std::array<std::string, 12> byClass;
    for (const std::string& note : picked)
        if (const int index = noteIndex(note); index > 0)
            byClass[static_cast<std::size_t>(index - 1)] = note;
    TextList ordered;
    for (const std::string& note : byClass)
        if (!note.empty())
            ordered.push_back(note);
    return rotateToRoot(join(ordered), root);
}

CellChord cellChord(std::string_view cellText, std::string_view heading)
{
    std::string_view rest = cellText;
    if (rest.starts_with(heading))
        rest.remove_prefix(heading.size());
    return {"T" + std::string(rest), respell(heading, "#")};
}

std::string scaleToChordsString(const FretboardModel& model, std::string_view cellText, std::string_view heading,
                                std::string_view scaleNotes, const ScalePreview& preview)
{
    const CellChord chord = cellChord(cellText, heading);
    const std::string rotated = rotateToRoot(scaleNotes, chord.root);
    std::string out =
        padString(model, firstVoicing(chord.key, chord.root), preview.padIndex, TuningTable::Reference);
    out += ",50;I" + std::to_string(preview.instrument) + ",";
    out += sequenceString(sequenceNotes(rotated, preview.octaves, preview.pattern), preview.noteIntervalTicks);
    // The chord sounds only briefly under the scale.
    if (const std::size_t at = out.find(std::to_string(kPadHoldTicks)); at != std::string::npos)
        out.replace(at, std::to_string(kPadHoldTicks).size(), "40");
    return out;
}

} // namespace fretlore
