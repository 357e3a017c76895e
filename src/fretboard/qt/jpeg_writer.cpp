/*
 * Encodes a QImage as JPEG bytes with libjpeg-turbo, after flattening it onto black and converting
 * it to packed RGB.
 */
#include "fretboard/qt/jpeg_writer.h"

#include <QPainter>

#include <turbojpeg.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace fretlore {

QByteArray encodeJpeg(const QImage& image, int quality)
{
    // Transparent parts are shown on black, as on screen.
    QImage opaque(image.size(), QImage::Format_ARGB32_Premultiplied);
    opaque.fill(Qt::black);
    {
        QPainter p(&opaque);
        // Source-over onto an opaque black image drops the alpha.
        p.drawImage(0, 0, image);
    }
    // RGB888 matches TJPF_RGB; bytesPerLine is passed as the pitch because Qt pads each scanline.
    const QImage rgb = opaque.convertToFormat(QImage::Format_RGB888);

    // tjDestroy frees the handle on every exit, the throws included.
    std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
    if (!handle)
        throw std::runtime_error("cannot start the JPEG encoder");
    // A null buffer lets tjCompress2 allocate the output, which owned frees with tjFree on success
    // and failure alike.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int status = tjCompress2(handle.get(), rgb.constBits(), rgb.width(), static_cast<int>(rgb.bytesPerLine()),
                                   rgb.height(), TJPF_RGB, &buffer, &size, TJSAMP_444, quality, TJFLAG_ACCURATEDCT);
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(buffer, tjFree);
    if (status != 0)
        throw std::runtime_error(std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle.get()));
    // QByteArray copies the bytes before owned frees the buffer.
    return QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
}

} // namespace fretlore
