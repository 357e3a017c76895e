#include "art/picture_cache.h"
#include "support/atomic_file.h"
#include "support/regular_file.h"
#include "support/user_folders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QStandardPaths>
#include <QSysInfo>

#include <png.h>

namespace fretlore::art {

namespace {

// Far above the largest board picture at the largest ratio; a file beyond it is no picture of ours.
constexpr qint64 kLargestPicture = 64 * 1024 * 1024;

// Read with libpng itself: Qt's reader first loads every image format plugin installed (and the
// libraries behind them), on the way to the first picture of every start. The bytes come only from a
// regular file: a FIFO put in the cache would hold the start for ever in open().
QImage readPicture(const QString& path, QSize size)
{
    const QByteArray bytes = readRegularFile(path, kLargestPicture);
    if (bytes.isEmpty())
        return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size())))
        return {};
    // A damaged file reads as nothing, or as a picture of another size; never trust a part.
    QImage image;
    if (QSize(int(png.width), int(png.height)) == size)
        image = QImage(size, QImage::Format_ARGB32);
    if (image.isNull()) {
        png_image_free(&png);
        return {};
    }
    // Format_ARGB32 is one 32-bit word a pixel, alpha in the high byte, in the machine's byte order.
    png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    // The row stride is counted in components, which are bytes here.
    if (!png_image_finish_read(&png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr) ||
        (png.warning_or_error & PNG_IMAGE_ERROR) != 0) {
        png_image_free(&png);
        return {};
    }
    // In place: a second picture of the board's size costs a copy and its fresh pages at every start.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

void storePicture(const QString& folder, const QString& name, const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The files are written once and read at every start: a quick, light compression reads fastest.
    writer.setCompression(1);
    if (writer.write(image))
        (void)writeFileAtomically(QDir(folder).filePath(name), png, MissingFolder::Make);
}

} // namespace

QString pictureCacheFolder()
{
    if (!userFolderKnown("XDG_CACHE_HOME"))
        return {};
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/fretlore");
}

QImage cachedPicture(const QString& folder, const QString& name, QSize size, const std::function<QImage()>& draw)
{
    if (!folder.isEmpty()) {
        QImage stored = readPicture(QDir(folder).filePath(name), size);
        if (!stored.isNull())
            return stored;
    }
    QImage drawn = draw();
    if (!folder.isEmpty())
        storePicture(folder, name, drawn);
    return drawn;
}

} // namespace fretlore::art
