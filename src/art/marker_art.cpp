#include "art/marker_art.h"

#include <QPainter>

#include <stdexcept>

namespace fretlore {

namespace {

QSize itemSize(int item) {
    switch (item) {
    case 2: case 7: return {480, 20};
    case 4: case 8: return {780, 20};
    default: return {20, 20};
    }
}

}  // namespace

QImage markerPicture(int item) {
    if (item < 2 || item > 9) throw std::out_of_range("marker picture outside 2..9");
    QImage img(itemSize(item), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage keyPicture(int pair, bool pressed) {
    if (pair < 0 || pair > 11) throw std::out_of_range("key picture pair outside 0..11");
    const bool black = isBlackKey(pair);
    QImage img(black ? 13 : 18, black ? 67 : 109, QImage::Format_ARGB32_Premultiplied);
    img.fill(pressed ? QColor(200, 60, 60) : (black ? Qt::black : Qt::white));
    return img;
}

}  // namespace fretlore
