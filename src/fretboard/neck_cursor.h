#pragma once
// The keyboard's place on the neck: a string and a fret that the arrow keys move, where Enter or
// Space clicks as the mouse would, and what the neck says of that place to a listener.

#include "fretboard/scene.h"

#include <optional>
#include <string>

namespace fretlore {

enum class CursorStep { Up, Down, Left, Right, First, Last };

// The first place a cursor takes: the middle string at the lowest playable fret.
Cell startingCell(const Scene& scene);
// One step as the board is drawn: up and down to the string drawn above or below, left and right to
// the next fret on that side (mirrored for a left-handed board), first and last to the ends of the
// string. A step off the board, or behind the capo, stays where it is.
Cell stepCursor(const Scene& scene, Cell cell, CursorStep step);
// The view point a mouse click at the cell would have: the middle of its hit rectangle, mirrored
// for a left-handed board.
std::pair<int, int> cellClickPoint(const FretboardState& board, Cell cell);

// "string 5, fret 3, C, root, in the chord": the string as the player counts it, the fret, the note
// in the scene's naming, and whether the place is the root and is drawn ("in the chord", "in the
// scale", "picked").
std::string describePlace(const Scene& scene, Cell cell, bool picked = false);
// What the board shows, for a listener: "chord x 3 2 0 1 0" or "scale C, D, E, F, G, A, B".
std::string describeDisplay(const Scene& scene);

} // namespace fretlore
