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

// One drawing of the board: what it shows and how it is made. A value handed to the renderer for
// that drawing alone; nothing of it stays in the scene.
struct Drawing {
    enum class Kind {
        Voicing,     // a voicing line: a marker and a key for each string played
        Notes,       // every position of every note listed, the keys of octaves 1..5
        PickedNotes, // the picked positions of the notes listed
    };
    enum class Pass {
        Fresh,
        // Draws what is recorded again: the pressed keys stay as they are.
        Redraw,
        // Translucent red discs over what is shown (notes only).
        Overlay,
    };

    Kind kind = Kind::Voicing;
    Pass pass = Pass::Fresh;
    // A Voicing for Kind::Voicing, the notes otherwise.
    DisplayItem item = kEmptyDisplayItem;
    // Markers outside the fret range fade.
    bool ranged = false;
    // The string mask is ignored (the finders pick on every string).
    bool everyString = false;
    // Picked notes: the positions picked, and whether the notes are also drawn all over the board,
    // faint, with their keys in every octave.
    PickFlags picks{};
    bool autoFill = false;
};

} // namespace fretlore
