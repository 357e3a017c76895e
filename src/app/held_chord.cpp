/*
 * Puts the MIDI player's held notes into words. heldChord maps them onto the neck's frets, asks
 * the chord finder for each string's chord names and takes the first name of one sounded string.
 * heldLine lists the note names and adds that chord.
 */
#include "app/held_chord.h"

#include "finders/chord_finder.h"
#include "listening/tone.h"
#include "music/chord_names.h"
#include "support/qt_text.h"

namespace fretlore {

QString heldChord(const listening::HeldNotes& held, const Neck& neck, NoteNaming naming)
{
    const std::array<int, 7> frets = held.frets(neck);
    const RootLists lists = chordFinderRootLists(frets, neck.model(), neck.board());
    // Slots are walked from kSlotCount down, so the first slot with a fret of 0 or more picks the
    // string whose names are used; no such slot gives an empty string.
    for (int slot = kSlotCount; slot >= 1; --slot) {
        if (frets[static_cast<std::size_t>(slot - 1)] < 0)
            continue;
        const TextList& names = lists.at(static_cast<std::size_t>(stringNumberOfSlot(neck.board(), slot) - 1));
        return names.empty() ? QString() : toQString(chordNameIn(names.front(), naming));
    }
    return {};
}

QString heldLine(const listening::HeldNotes& held, const Neck& neck, NoteNaming naming)
{
    QStringList notes;
    for (const listening::MidiNote& note : held.held())
        notes << QString::fromStdString(listening::noteName(note.number, naming));
    if (notes.isEmpty())
        return {};
    // A single note is never named as a chord.
    const QString chord = held.held().size() >= 2 ? heldChord(held, neck, naming) : QString();
    return chord.isEmpty() ? notes.join(u' ') : notes.join(u' ') + QStringLiteral("   ") + chord;
}

} // namespace fretlore
