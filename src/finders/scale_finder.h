#pragma once
// Find Scale: the picked notes taken as a scale, named for each of them as the root. The results
// stand in twelve root columns, C to B, so that one scale can be read under each of its roots.

#include "music/text.h"

#include <array>
#include <string>

namespace fretlore {

inline constexpr int kScaleFinderColumns = 12;
// Scale names a column shows under its heading.
inline constexpr int kScaleFinderNames = 5;

struct ScaleFinderColumn {
    std::string heading; // "C", "#C bD", ...
    TextList scales;     // at most kScaleFinderNames, in catalogue order
    bool operator==(const ScaleFinderColumn&) const = default;
};

using ScaleFinderColumns = std::array<ScaleFinderColumn, kScaleFinderColumns>;

// For every picked note (either spelling; a note given twice counts once), the scales whose notes on
// it are exactly the picked notes, in the column of its pitch class. Throws std::out_of_range for an
// item that is no note name.
ScaleFinderColumns findScales(const TextList& pickedNotes);

} // namespace fretlore
