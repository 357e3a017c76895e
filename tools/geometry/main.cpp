// Writes the seven geometry files from the board layouts, and optionally a preview picture of the
// nine boards with a marker at every geometry position, to check by eye that markers sit on the
// strings between the frets.
//
//   geometry <output dir>                 write fender.dat ... 7.dat into the directory
//   geometry --preview <file.png>         write the preview picture
//   geometry --preview-hits <file.png>    the same with the hit rectangles outlined

#include "fretboard/board_layout.h"
#include "fretboard/qt/board_preview.h"
#include "fretboard/types.h"

#include "support/atomic_file.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <exception>

namespace {

int writeFiles(const QString& dir)
{
    for (int i = 0; i < static_cast<int>(fretlore::kGeometryFileNames.size()); ++i) {
        const auto bytes = fretlore::board::buildGeometry(i).toBytes();
        const auto name = fretlore::kGeometryFileNames[static_cast<std::size_t>(i)];
        const QString path =
            dir + QLatin1Char('/') + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        const QString why = fretlore::writeFileAtomically(
            path, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
            fretlore::MissingFolder::Refuse);
        if (!why.isEmpty()) {
            std::fprintf(stderr, "geometry: cannot write %s: %s\n", qPrintable(path), qPrintable(why));
            return 1;
        }
    }
    return 0;
}

int writePreview(const QString& path, bool hits)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const QString why = fretlore::boardPreview(hits).save(&buffer, "PNG")
                            ? fretlore::writeFileAtomically(path, png, fretlore::MissingFolder::Refuse)
                            : QStringLiteral("the picture could not be encoded");
    if (!why.isEmpty()) {
        std::fprintf(stderr, "geometry: cannot write %s: %s\n", qPrintable(path), qPrintable(why));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 3 && (args[1] == QLatin1String("--preview") || args[1] == QLatin1String("--preview-hits")))
            return writePreview(args[2], args[1].endsWith(QLatin1String("hits")));
        if (args.size() == 2 && !args[1].startsWith(QLatin1String("--")))
            return writeFiles(args[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "geometry: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: geometry <output dir> | geometry --preview[-hits] <file.png>\n");
    return 2;
}
