/*
 * Reads geometry files from the program's Qt resources or from disk and turns their bytes into
 * Geometry values, mapping a stored file number to its resource name first.
 */
#include "fretboard/qt/geometry_loader.h"

#include "fretboard/types.h"

#include <QFile>

#include <stdexcept>
#include <string>

// The resources live in a static library, whose registration the linker drops unless something
// refers to it.
static void initResources()
{
    // A function-local static is initialised once, so the resources are registered once per
    // process.
    static const bool done = [] {
        Q_INIT_RESOURCE(fretlore);
        return true;
    }();
    (void)done;
}

namespace fretlore {

Geometry loadGeometryFile(const QString& path)
{
    initResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::out_of_range("cannot read geometry file " + path.toStdString());
    // At most kGeometryFileSize bytes are read; a shorter read goes to Geometry::fromBytes as it
    // is.
    const QByteArray data = file.read(static_cast<qint64>(kGeometryFileSize));
    return Geometry::fromBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())));
}

Geometry loadGeometry(int storedFile)
{
    // Checked before the index, since kGeometryFileNames is indexed without bounds checking.
    if (storedFile < 0 || storedFile >= static_cast<int>(kGeometryFileNames.size()))
        throw std::out_of_range("stored geometry file " + std::to_string(storedFile) + " outside 0..6");
    const std::string_view name = kGeometryFileNames[static_cast<std::size_t>(storedFile)];
    return loadGeometryFile(QStringLiteral(":/geometry/") +
                            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

} // namespace fretlore
