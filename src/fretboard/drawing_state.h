#pragma once
// The scene the fretboard draws, with what the window keeps about the interaction: how the page
// shown wants the board to behave, and the mouse. The main window owns it and hands it by
// reference to the pages; the drawing code sees only the scene.

#include "fretboard/page_policy.h"
#include "fretboard/scene.h"

namespace fretlore {

struct DrawingState : Scene {
    PagePolicy policy;
    MouseState mouse;
    FinderPicks finder;
};

} // namespace fretlore
