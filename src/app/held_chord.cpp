#include "app/held_chord.h"

#include "finders/chord_finder.h"
#include "listening/tone.h"
#include "support/qt_text.h"

namespace fretlore {

QString heldChord(const listening::HeldNotes& held, const Neck& neck)
{
    const std::array<int, 7> frets = held.frets(neck);
    const RootLists lists = chordFinderRootLists(frets, neck.model(), neck.board());
    for (int slot = kSlotCount; slot >= 1; --slot) {
        if (frets[static_cast<std::size_t>(slot - 1)] < 0)
            continue;
        const TextList& names = lists.at(static_cast<std::size_t>(stringNumberOfSlot(neck.board(), slot) - 1));
        return names.empty() ? QString() : toQString(names.front());
    }
    return {};
}

QString heldLine(const listening::HeldNotes& held, const Neck& neck)
{
    QStringList notes;
    for (const listening::MidiNote& note : held.held())
        notes << QString::fromStdString(listening::noteName(note.number));
    if (notes.isEmpty())
        return {};
    const QString chord = held.held().size() >= 2 ? heldChord(held, neck) : QString();
    return chord.isEmpty() ? notes.join(u' ') : notes.join(u' ') + QStringLiteral("   ") + chord;
}

} // namespace fretlore
