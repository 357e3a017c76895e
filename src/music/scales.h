#pragma once
// The scale catalogue: 83 named scales with their degree formulas, the eight families the Scales
// page lists, and the table of interval keys on C through which scales are found by their notes.
//
// The stored order is part of the data: every search returns its matches in that order, and a name
// listed in two families still has one formula.

#include "music/text.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore {

struct ScaleEntry {
    std::string_view name;
    std::string_view formula;
};

struct ScaleFamily {
    std::string_view title;
    std::span<const std::string_view> members; // display order
};

struct ScaleKeyEntry {
    std::string name;
    std::string key; // interval key on C, e.g. "1,3,5,6,8,10,12,"
};

// The 83 (name, formula) pairs in stored order.
const std::array<ScaleEntry, 83>& scaleFormulaTable();

// The eight families in display order.
const std::array<ScaleFamily, 8>& scaleFamilies();

// Every scale with its interval key on C, in stored order. Built once, on the first call; the main
// window calls it during start-up so that no later click pays for it.
const std::vector<ScaleKeyEntry>& scaleKeyTable();

// The formula of the first scale with this exact name; empty for an unknown name.
std::string_view scaleFormula(std::string_view name);

// The interval key on C of the first scale with this exact name; empty for an unknown name.
std::string_view scaleIntervalKey(std::string_view name);

// The scale's notes on a sharp-spelled root, one per degree in formula order; an unknown name has
// none. Throws std::out_of_range when a known scale is spelled on a root that is not sharp-spelled.
TextList spellScale(std::string_view name, std::string_view sharpRoot);

// The names of all scales, in stored order, whose interval key equals that of the comma-separated
// notes above the root (either spelling). Empty when the root is "x"; throws std::out_of_range for
// any other text that is not a note name.
TextList scalesWithKey(std::string_view noteList, std::string_view root);

} // namespace fretlore
