#pragma once
// "tunings.ini" in the configuration folder: the tunings of one's own, written atomically and read line
// by line, so that a damaged file never stops the start (its bad lines are skipped, each with one
// warning, and the rest load).

#include "music/own_tunings.h"

#include <QString>
#include <QStringList>

namespace fretlore {

// "tunings.ini" in the configuration folder; throws SettingsError when there is no such folder.
QString ownTuningsPath();

// The tunings of the file; a missing file, or anything but a regular file, holds none. Every skipped
// line adds one warning, "tunings.ini line N: what is wrong".
OwnTunings readOwnTunings(const QString& path, QStringList* warnings = nullptr);
// Replaces the file as a whole or leaves the old one; throws SettingsError naming the file and the
// reason.
void writeOwnTunings(const QString& path, const OwnTunings& tunings);

// Reads the file of the configuration folder and makes its tunings the listed ones; the warnings go to
// standard error. Without a configuration folder the list stays empty. Returns the warnings.
QStringList loadOwnTunings();

} // namespace fretlore
