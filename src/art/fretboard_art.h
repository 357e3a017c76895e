#pragma once
// The picture strip of the nine fretboards, drawn by the program itself.

#include <QImage>

namespace fretlore {

inline constexpr int kBoardWidth = 790;
inline constexpr int kBoardHeight = 130;
inline constexpr int kBoardPictures = 10;

// 790 x 1300, ARGB32 premultiplied: the pictures of types 0..8 stacked from the top, 130 rows
// each, then an empty (transparent black) tenth.
QImage fretboardStrip();

// One 790 x 130 board picture of the strip (0..9), drawn at markerRatio(ratio) (so 1580 x 260 device
// pixels at 2); throws std::out_of_range outside. Each picture is made once for each ratio, on first
// use: read from the picture cache, or drawn and stored there. The picture returned shares its
// pixels with the one kept, until either is changed.
QImage fretboardPicture(int picture, qreal ratio = 1);

// The same picture drawn afresh, past every cache.
QImage drawFretboardPicture(int picture, qreal ratio = 1);

} // namespace fretlore
