/*
 * Builds pictures of the fretboard, either the view alone or the keyboard strip above it, and
 * writes them to disk. The format is chosen from the name's ending: PNG through Qt, JPEG through
 * encodeJpeg. Every error comes back as text rather than as an exception.
 */
#include "fretboard/qt/picture_file.h"

#include "art/frame_art.h"
#include "fretboard/display_state.h"
#include "fretboard/qt/jpeg_writer.h"
#include "fretboard/qt/renderer.h"
#include "support/atomic_file.h"

#include <QBuffer>
#include <QPainter>

#include <exception>

namespace fretlore {

namespace {

// The renderer's strip height, and one black row between strip and view.
constexpr int kStripHeight = 139;
constexpr int kStripGap = 1;

bool endsWithAny(const QString& path, std::initializer_list<QLatin1String> endings)
{
    for (const QLatin1String& ending : endings)
        if (path.endsWith(ending, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QImage fretboardPicture(FretboardRenderer& renderer, bool withKeyboard)
{
    if (!withKeyboard)
        return renderer.view().copy();
    return fretboardPicture(renderer.view(), renderer.keyboardImage());
}

QImage fretboardPicture(const QImage& view, const QImage& keyboard)
{
    // 139 + 1 + 160 = 300 rows, made at the view's pixel ratio.
    QImage picture =
        art::blankPicture(QSize(kViewWidth, kStripHeight + kStripGap + kViewHeight), view.devicePixelRatio());
    // Black, so that the gap row and any transparent pixels come out black.
    picture.fill(Qt::black);
    QPainter p(&picture);
    p.drawImage(0, 0, keyboard);
    p.drawImage(0, kStripHeight + kStripGap, view);
    return picture;
}

bool isPictureFileName(const QString& path)
{
    return endsWithAny(path, {QLatin1String(".png"), QLatin1String(".jpg"), QLatin1String(".jpeg")});
}

QString writePictureFile(const QImage& picture, const QString& path)
{
    // Checked first, so a wrong name is refused before any encoding.
    if (!isPictureFileName(path))
        return QStringLiteral("the name must end in .png, .jpg or .jpeg");
    QByteArray bytes;
    // Only .png goes to PNG; the other accepted endings, .jpg and .jpeg, fall to JPEG.
    if (endsWithAny(path, {QLatin1String(".png")})) {
        QBuffer buffer(&bytes);
        // The QBuffer writes straight into bytes.
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG"))
            return QStringLiteral("the picture cannot be encoded as PNG");
    } else {
        try {
            bytes = encodeJpeg(picture, 90);
        } catch (const std::exception& e) {
            // The encoder's exception becomes the returned message.
            return QString::fromUtf8(e.what());
        }
    }
    // The writer's result string is returned as it is.
    return writeFileAtomically(path, bytes, MissingFolder::Refuse);
}

} // namespace fretlore
