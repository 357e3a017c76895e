#pragma once
// The program's state: one plain object owned by the main window and handed by reference to the
// pages and the drawing code, so that every behaviour can be driven without clicking.
//
// Each area adds the members it owns below its own comment line.

#include "fretboard/display_state.h"
#include "fretboard/model.h"

#include <string>

namespace fretlore {

struct AppState {
    // Frame: the page whose button was pressed last, and the one before it.
    int pageTag = 0;
    int previousPageTag = 0;
    // Set by the first show of the main window; option handlers move the focus only after it.
    bool windowShown = false;

    // Always one of the twelve sharp-spelled names; changed only by the root buttons.
    std::string currentRoot = "C";

    // Fretboard: the current tuning's note and octave tables.
    FretboardModel model;

    // Fretboard: what the view shows and how, and the current fretboard type with its geometry.
    DisplayState display;
    FretboardState fretboard;
};

} // namespace fretlore
