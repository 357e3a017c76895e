#include "art/fretboard_art.h"

#include <QPainter>

#include <stdexcept>

namespace fretlore {

namespace {

QImage buildStrip() {
    QImage strip(kBoardWidth, kBoardHeight * kBoardPictures, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int t = 0; t < 9; ++t)
        p.fillRect(0, t * kBoardHeight, kBoardWidth, kBoardHeight, QColor(120, 80, 40));
    return strip;
}

}  // namespace

QImage fretboardStrip() {
    static const QImage strip = buildStrip();
    return strip.copy();
}

QImage fretboardPicture(int picture) {
    if (picture < 0 || picture >= kBoardPictures)
        throw std::out_of_range("board picture outside 0..9");
    static const QImage strip = buildStrip();
    return strip.copy(0, picture * kBoardHeight, kBoardWidth, kBoardHeight);
}

}  // namespace fretlore
