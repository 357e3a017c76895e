#pragma once
// Saving pictures from the window: the save dialog, which opens in the program's export folder and
// offers JPEG first (PNG by a name ending in .png), and the message that tells a failure without
// stopping the window.

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace fretlore {

class FretboardController;
class Preferences;

// Asks for a file name; empty when the user cancels. A name without a picture ending gets the one
// of the chosen filter.
QString askPictureFileName(QWidget* parent, const Preferences& preferences, const QString& title,
                           const QString& suggestedName);

// Writes the picture through the shared picture writer and remembers its folder as the export
// folder. A failure is told in a message that does not block the window, and leaves nothing on
// disk. Returns whether the file was written.
bool savePicture(QWidget* parent, Preferences& preferences, const QImage& picture, const QString& path,
                 const QString& title);

// "Save fretboard image": asks for a file (chooseFile stands in for the dialog when given) and saves
// the live fretboard picture, 790 x 160 times the ratio (drawn at that size): the keyboard strip is
// no part of it.
void saveFretboardImage(QWidget* parent, FretboardController& fretboard, Preferences& preferences,
                        const std::function<QString()>& chooseFile = {}, qreal ratio = 1);

} // namespace fretlore
