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

#include <QImage>

namespace fretlore {

inline constexpr int kMarkerSize = 20;
inline constexpr int kNoteCells = 24;
inline constexpr int kDegreeCells = 39;

// Items 2..9 of the marker picture list; throws std::out_of_range outside 2..9. Built once; each
// call returns a copy.
QImage markerPicture(int item);

// pair 0..11 = key number mod 12 (0 = C); white keys 18 x 109, black keys 13 x 67. Throws
// std::out_of_range outside 0..11.
QImage keyPicture(int pair, bool pressed);

inline constexpr bool isBlackKey(int pair) { return pair == 1 || pair == 3 || pair == 6 || pair == 8 || pair == 10; }

} // namespace fretlore
