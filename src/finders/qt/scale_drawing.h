#pragma once
// The drawing of a scale on the fretboard, shared by the Scales page and `fretlore render --scale`:
// the degree labels come from the scale's formula, the notes from spelling it on the current root.

#include <string_view>

namespace fretlore {

class FretboardController;

// Draws every position of the scale's notes on the current root (display mode "scales" on the
// Scales page). An unknown scale draws the empty fretboard.
void drawScale(FretboardController& fretboard, std::string_view scaleName);

} // namespace fretlore
