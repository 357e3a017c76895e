/*
 * For each picked note, asks the scale catalogue which scales hold exactly the joined picked notes
 * with that note as root. It keeps the first kScaleFinderNames of them in the column of the note's
 * pitch class, under headings from pitch::combinedName.
 */
#include "finders/scale_finder.h"

#include "music/pitch.h"
#include "music/scales.h"

#include <stdexcept>

namespace fretlore {

ScaleFinderColumns findScales(const TextList& pickedNotes)
{
    ScaleFinderColumns columns;
    for (int i = 1; i <= kScaleFinderColumns; ++i)
        columns[static_cast<std::size_t>(i - 1)].heading = std::string(pitch::combinedName(i));

    const std::string notes = join(pickedNotes);
    for (const std::string& note : pickedNotes) {
        const int index = noteIndex(note);
        // noteIndex gives 0 for a non-note and 1..12 otherwise, hence index - 1 as the column.
        if (index == 0)
            throw std::out_of_range("not a note name: \"" + note + "\"");
        TextList names = scalesWithKey(notes, note);
        if (names.size() > static_cast<std::size_t>(kScaleFinderNames))
            names.resize(kScaleFinderNames);
        columns[static_cast<std::size_t>(index - 1)].scales = std::move(names);
    }
    return columns;
}

} // namespace fretlore
