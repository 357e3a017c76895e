#pragma once
// Pictures of the fretboard as files: the picture the window shows, and the one writer that puts
// it on disk for the window's "Save fretboard image" and the command line alike.

#include <QImage>
#include <QString>

namespace fretlore {

class FretboardRenderer;

// The fretboard view, with the keyboard strip above it (one black row between them) when asked, at
// the renderer's pixel ratio.
QImage fretboardPicture(FretboardRenderer& renderer, bool withKeyboard);
// The strip above the view, one black row between them, at the view's ratio.
QImage fretboardPicture(const QImage& view, const QImage& keyboard);

// Whether the file name ends in .png, .jpg or .jpeg (in any case).
bool isPictureFileName(const QString& path);

// Writes the picture as PNG, or as JPEG at quality 90, as the name's ending says. The bytes go to
// a file beside the target that is renamed over it, so a failure leaves no partial file.
// Returns an empty string on success, otherwise what went wrong.
QString writePictureFile(const QImage& picture, const QString& path);

} // namespace fretlore
