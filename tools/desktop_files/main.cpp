// Makes the files a desktop install needs beside the program: the manual page, written from the
// command declarations, and the application icon at the usual sizes, drawn by the program's own
// artwork code.
//
//   desktop_files OUTDIR   writes OUTDIR/fretlore.1 and OUTDIR/icons/hicolor/NxN/apps/fretlore.png

#include "app/cli.h"
#include "app/commands/manual.h"
#include "art/title_art.h"
#include "app/version.h"
#include "support/atomic_file.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <array>

namespace {

bool write(const QString& path, const QByteArray& bytes, QTextStream& err)
{
    const QString failure = fretlore::writeFileAtomically(path, bytes, fretlore::MissingFolder::Make);
    if (!failure.isEmpty()) {
        err << "desktop_files: cannot write " << path << ": " << failure << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: desktop_files OUTDIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    const QString manual = fretlore::cli::manualPage(fretlore::cli::commands(), QString::fromLatin1(fretlore::kVersion));
    if (!write(out.filePath(QStringLiteral("fretlore.1")), manual.toUtf8(), err))
        return 1;

    constexpr std::array<int, 8> sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!fretlore::art::appIcon(size).save(&buffer, "PNG")) {
            err << "desktop_files: cannot encode the " << size << " pixel icon\n";
            return 1;
        }
        const QString path = out.filePath(QStringLiteral("icons/hicolor/%1x%1/apps/fretlore.png").arg(size));
        if (!write(path, png, err))
            return 1;
    }
    return 0;
}
