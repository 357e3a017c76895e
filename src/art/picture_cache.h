#pragma once
// Pictures that take long to draw, kept between runs as PNG files in the user's cache folder. The
// cache may be deleted at any time; a missing, damaged or unwritable one only costs the drawing.

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace fretlore::art {

// $XDG_CACHE_HOME/fretlore (normally ~/.cache/fretlore); empty when there is no cache location.
QString pictureCacheFolder();

// The picture stored as `name` in `folder` when it reads whole and has the given size; otherwise the
// one `draw` makes, which is then stored there (atomically, creating the folder). A failure to store
// is not an error: the drawn picture is returned all the same. An empty folder stores nothing.
QImage cachedPicture(const QString& folder, const QString& name, QSize size, const std::function<QImage()>& draw);

} // namespace fretlore::art
