#include "art/picture_cache.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

namespace fretlore::art {

namespace {

QImage readPicture(const QString& path, QSize size)
{
    if (!QFile::exists(path))
        return {};
    QImageReader reader(path, "png");
    // A damaged file reads as nothing, or as a picture of another size; never trust a part.
    if (reader.size() != size)
        return {};
    QImage image;
    if (!reader.read(&image) || image.size() != size)
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void storePicture(const QString& folder, const QString& name, const QImage& image)
{
    if (!QDir().mkpath(folder))
        return;
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return;
    QImageWriter writer(&file, "png");
    // The files are written once and read at every start: a quick, light compression reads fastest.
    writer.setCompression(1);
    if (!writer.write(image)) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace

QString pictureCacheFolder()
{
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
