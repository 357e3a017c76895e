#pragma once
// Everything a drawing of the fretboard depends on, in one plain object: the page being shown,
// the current root, the note tables of the current tuning, what is displayed and how, and the
// fretboard itself. The main window owns it and hands it by reference to the pages and the
// drawing code, so that every behaviour can be driven without clicking.

#include "fretboard/display_state.h"
#include "fretboard/model.h"
#include "fretboard/page.h"

#include <string>

namespace fretlore {

struct DrawingState {
    Page page = Page::Chords;

    // Always one of the twelve sharp-spelled names; changed only by the root buttons.
    std::string currentRoot = "C";

    // The current tuning's note and octave tables.
    FretboardModel model;

    // What the view shows and how, and the current fretboard type with its geometry.
    DisplayState display;
    FretboardState fretboard;
};

} // namespace fretlore
