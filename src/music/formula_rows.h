#pragma once
// The eight rows of a formula panel, shared by the chord and the scale pages: rows 0, 2, 4, 6 are
// the titles, rows 1, 3, 5, 7 their values (formula, interval key, half-steps, notes).

#include <array>
#include <string>

namespace fretlore {

using FormulaPanelRows = std::array<std::string, 8>;

inline constexpr int kPanelDegreeRow = 1;
inline constexpr int kPanelNoteRow = 7;

} // namespace fretlore
