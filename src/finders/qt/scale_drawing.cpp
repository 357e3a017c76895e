#include "finders/qt/scale_drawing.h"

#include "fretboard/qt/fretboard_controller.h"
#include "music/pitch.h"
#include "music/scales.h"

#include <string>

namespace fretlore {

void drawScale(FretboardController& fretboard, std::string_view scaleName)
{
    const DrawingState& state = fretboard.state();
    fretboard.setDegreeLabels(makeDegreeLabelSet(scaleFormula(scaleName), state.currentRoot));
    fretboard.drawNotes(parseNoteList(join(spellScale(scaleName, state.currentRoot))));
}

} // namespace fretlore
