#pragma once
// What a drawing of the fretboard shows: the current root, the note tables of the current tuning,
// what is displayed and how, and the fretboard itself. The renderer only reads it; the window and
// the pages change it.

#include "fretboard/display_state.h"
#include "fretboard/model.h"

#include <string>

namespace fretlore {

struct Scene {
    // Always one of the twelve sharp-spelled names; changed only by the root buttons.
    std::string currentRoot = "C";

    // The current tuning's note and octave tables.
    FretboardModel model;

    // What the view shows and how, and the current fretboard type with its geometry.
    DisplayState display;
    FretboardState fretboard;
};

} // namespace fretlore
