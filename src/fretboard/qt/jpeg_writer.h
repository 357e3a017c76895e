#pragma once
// JPEG pictures of the fretboard, encoded with libjpeg-turbo.

#include <QByteArray>
#include <QImage>

namespace fretlore {

// The picture as a JPEG file's bytes (4:4:4, so that thin strings and small labels stay sharp).
// Throws std::runtime_error when the encoder fails.
QByteArray encodeJpeg(const QImage& image, int quality = 90);

} // namespace fretlore
