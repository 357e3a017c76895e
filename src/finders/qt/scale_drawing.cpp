/*
 * Draws a scale on the fretboard: it sets degree labels from the scale's formula, then draws the
 * formula's notes spelled on the current root in the display's naming.
 */
#include "finders/qt/scale_drawing.h"

#include "fretboard/qt/fretboard_controller.h"
#include "music/pitch.h"
#include "music/scales.h"

#include <string>

namespace fretlore {

void drawScale(FretboardController& fretboard, std::string_view scaleName)
{
    const DrawingState& state = fretboard.state();
    const std::string_view formula = scaleFormula(scaleName);
    fretboard.setDegreeLabels(makeDegreeLabelSet(formula, state.currentRoot, state.display.naming));
    fretboard.drawNotes(keyedNotes(formula, state.currentRoot, state.display.naming));
}

} // namespace fretlore
