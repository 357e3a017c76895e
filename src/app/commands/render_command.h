#pragma once
// `fretlore render`: the fretboard view (and the keyboard strip above it) drawn into a picture
// file, through the same drawing operations as the window.

#include <QImage>
#include <QStringList>
#include <QTextStream>

namespace fretlore::cli {

// args: the words after "render". Exit status 0, 2 for a bad command line or an unknown name,
// 1 when the file cannot be written (no partial file is left behind).
int runRender(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace fretlore::cli
