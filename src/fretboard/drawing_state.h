#pragma once
// The scene the fretboard draws, with what the window keeps about the interaction: how the page
// shown wants the board to behave, and the mouse. The main window holds it; the fretboard's
// controller is its one writer, and the pages read it. The drawing code sees only the scene.

#include "fretboard/page_policy.h"
#include "fretboard/scene.h"

namespace fretlore {

struct DrawingState : Scene {
    PagePolicy policy;
    MouseState mouse;
    FinderPicks finder;
};

} // namespace fretlore
