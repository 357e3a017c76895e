#include "app/picture_export.h"

#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/picture_file.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace fretlore {

namespace {

const QString kPngFilter = QStringLiteral("PNG picture (*.png)");
const QString kJpegFilter = QStringLiteral("JPEG picture (*.jpg *.jpeg)");

QString& lastFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

} // namespace

void saveFretboardImage(QWidget* parent, FretboardController& fretboard, bool withKeyboard)
{
    // Taken before the dialog opens: the picture as the user asked for it.
    const QImage picture = fretboardPicture(fretboard.renderer(), withKeyboard);
    QString filter = kPngFilter;
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save fretboard image"),
                                                QDir(lastFolder()).filePath(QStringLiteral("fretboard.png")),
                                                kPngFilter + QStringLiteral(";;") + kJpegFilter, &filter);
    if (path.isEmpty())
        return;
    if (!isPictureFileName(path))
        path += filter == kJpegFilter ? QStringLiteral(".jpg") : QStringLiteral(".png");
    lastFolder() = QFileInfo(path).absolutePath();
    const QString failure = writePictureFile(picture, path);
    if (!failure.isEmpty())
        QMessageBox::warning(parent, QStringLiteral("Save fretboard image"),
                             QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), failure));
}

} // namespace fretlore
