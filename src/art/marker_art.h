#pragma once
// Marker sprites and piano key pictures, drawn by the program itself.
//
// Marker picture list items (all ARGB32 premultiplied):
//   2  480 x 20  note mask sheet: 24 cells, white letters on black discs; "C" .. "B" with sharps
//                written "C#", then "C" .. "B" with flats written "bD"
//   3   20 x 20  grey ball (plain dot)
//   4  780 x 20  degree mask sheet: 39 cells "1".."13", "b1".."b13", "#1".."#13"
//   5   20 x 20  grey ball with the letter R (root dot)
//   6   20 x 20  red disc (overlay)
//   7  480 x 20  note sheet: the cells of item 2, shaded in colour
//   8  780 x 20  degree sheet: the cells of item 4, shaded in colour
//   9   20 x 20  grey ball (first picture of the hover layer)

#include "fretboard/marker_look.h"
#include "music/note.h"

#include <QColor>
#include <QImage>

namespace fretlore {

inline constexpr int kMarkerSize = 20;
inline constexpr int kNoteCells = 24;
inline constexpr int kDegreeCells = 39;

// Pictures can be drawn at a device pixel ratio: the sizes below are logical pixels, and a picture
// at ratio r has r device pixels to each of them (its devicePixelRatio() says r).
inline constexpr qreal kLeastPictureRatio = 0.5;
inline constexpr qreal kGreatestPictureRatio = 8;

// The ratio the marker pictures are actually drawn at for a wanted one: the nearest at which a
// marker is a whole number of device pixels wide, so the cells of a sheet stay apart. Throws
// std::out_of_range outside kLeastPictureRatio..kGreatestPictureRatio.
qreal markerRatio(qreal ratio);
// The ratio to draw at for a screen's ratio: clamped into that range first, then markerRatio().
qreal screenPictureRatio(qreal screenRatio);

// Items 2..9 of the marker picture list, at markerRatio(ratio); throws std::out_of_range outside 2..9.
// Each is built when first asked for at a ratio, and kept; each call returns a copy.
QImage markerPicture(int item, qreal ratio = 1);

// Items 2..9 with the note sheets (items 2 and 7) lettered in a naming: its sharp names in the first
// twelve cells, its flat names in the others. The program's naming is markerPicture itself.
QImage markerPicture(int item, qreal ratio, NoteNaming naming);

// Items 2..9 in a look. The high-contrast look paints light dots with dark letters, every label at
// kHighContrastLabelContrast or more against its dot; its masks (items 2 and 4) and the overlay
// (item 6) are those of the shaded look, which is markerPicture above.
inline constexpr double kHighContrastLabelContrast = 7.0;
QImage markerPicture(int item, qreal ratio, NoteNaming naming, MarkerLook look);
// The ink of a finger written on the plain dot (item 3): red on the root, dark elsewhere.
QColor fingerInk(bool root, MarkerLook look);

// pair 0..11 = key number mod 12 (0 = C); white keys 18 x 109, black keys 13 x 67, at
// markerRatio(ratio). Throws std::out_of_range outside 0..11.
QImage keyPicture(int pair, bool pressed, qreal ratio = 1);

inline constexpr bool isBlackKey(int pair) { return pair == 1 || pair == 3 || pair == 6 || pair == 8 || pair == 10; }

} // namespace fretlore
