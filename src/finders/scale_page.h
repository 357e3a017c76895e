#pragma once
// What the Scales page shows for a scale on a root, as plain texts for the widgets to copy: the
// eight rows of the scale formula panel, the rows of the equivalent scales grid and the caption.

#include "music/formula_rows.h"
#include "music/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

// The scale shown before the user has clicked one.
inline constexpr std::string_view kFirstScale = "Major (Ionian)";

// The scale formula panel, laid out as the chord formula panel: the formula as stored, its interval
// key on C, the half-steps of its notes above the root and the notes themselves; an unknown scale
// leaves the four value rows empty. The root is sharp-spelled.
FormulaPanelRows scaleFormulaPanel(std::string_view scaleName, std::string_view sharpRoot);

// One row of the equivalent scales grid: a note of the scale and a scale that has the same notes
// with that note as its root, or a separator between the groups of two notes.
struct EquivalentScaleRow {
    std::string note;  // " " on a separator
    std::string scale; // " " on a separator
    bool separator = false;
    bool operator==(const EquivalentScaleRow&) const = default;
};

// For each note of the scale on the root, in formula order, the scales (in catalogue order) that
// hold the same notes rooted on that note, groups divided by separator rows; no separator after the
// last group. Empty for an unknown scale.
std::vector<EquivalentScaleRow> equivalentScales(std::string_view scaleName, std::string_view sharpRoot);

// "C Major (Ionian)": the line over the Scales page's panels.
std::string scaleCaption(std::string_view sharpRoot, std::string_view scaleName);

} // namespace fretlore
