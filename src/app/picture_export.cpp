/*
 * Turns a picture into a file the user picks. askPictureFileName shows the save dialog in the
 * remembered export folder. savePicture writes the file and then either records its folder or
 * opens a warning. saveFretboardImage chains the two for the fretboard.
 */
#include "app/picture_export.h"

#include "app/preferences.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/picture_file.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace fretlore {

namespace {

const QString kJpegFilter = QStringLiteral("JPEG Image File (*.jpg *.jpeg)");
const QString kPngFilter = QStringLiteral("PNG picture (*.png)");

} // namespace

QString askPictureFileName(QWidget* parent, const Preferences& preferences, const QString& title,
                           const QString& suggestedName)
{
    // Starts as the JPEG filter so that the dialog preselects it; QFileDialog writes the filter
    // the user ends on back into this string.
    QString filter = kJpegFilter;
    QString path = QFileDialog::getSaveFileName(parent, title, QDir(preferences.exportFolder()).filePath(suggestedName),
                                                kJpegFilter + QStringLiteral(";;") + kPngFilter, &filter);
    if (path.isEmpty())
        return {};
    // A name without a picture ending takes one from the chosen filter: "neck" becomes "neck.png"
    // under the PNG filter and "neck.jpg" under any other.
    if (!isPictureFileName(path))
        path += filter == kPngFilter ? QStringLiteral(".png") : QStringLiteral(".jpg");
    return path;
}

bool savePicture(QWidget* parent, Preferences& preferences, const QImage& picture, const QString& path,
                 const QString& title)
{
    const QString failure = writePictureFile(picture, path);
    if (failure.isEmpty()) {
        preferences.rememberExport(path);
        return true;
    }
    auto* message = new QMessageBox(QMessageBox::Warning, title,
                                    QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), failure),
                                    QMessageBox::Ok, parent);
    message->setObjectName(QStringLiteral("pictureSaveFailure"));
    // open() returns at once and this attribute frees the box when it is dismissed, so the caller
    // gets false straight away while the message stays up.
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
    return false;
}

void saveFretboardImage(QWidget* parent, FretboardController& fretboard, Preferences& preferences,
                        const std::function<QString()>& chooseFile, qreal ratio)
{
    // Taken before the dialog opens: the picture as the user asked for it.
    const QImage picture = fretboard.pictureAt(ratio, false);
    const QString title = QStringLiteral("Save fretboard image");
    const QString path =
        chooseFile ? chooseFile() : askPictureFileName(parent, preferences, title, QStringLiteral("fretboard.jpg"));
    if (!path.isEmpty())
        savePicture(parent, preferences, picture, path, title);
}

} // namespace fretlore
