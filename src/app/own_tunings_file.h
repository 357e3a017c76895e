#pragma once
// "tunings.ini" in the configuration folder: the tunings of one's own, written atomically and read line
// by line, so that a damaged file never stops the start (its bad lines are skipped, and the rest load).
// Every change reads the file again under a lock, so that two copies of the program (a window and a
// command, or two commands) never drop each other's tunings, and what could not be read is never
// lost: before such a file is changed it is moved aside as "tunings.ini.bad".

#include "music/own_tunings.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace fretlore {

// "tunings.ini" in the configuration folder; throws SettingsError when there is no such folder.
QString ownTuningsPath();

// The tunings of the file; a missing file, or anything but a regular file, holds none. A damaged file
// (lines that cannot be read, or a file past the read limit) adds one warning for the whole file:
// "tunings.ini: 3 lines skipped (line 2: not NAME<TAB>NOTES)".
OwnTunings readOwnTunings(const QString& path, QStringList* warnings = nullptr);

// Reads the file again under its lock, lets change edit what it holds, writes the result and makes it
// the listed tunings; returns it. A file holding what cannot be read is moved aside first. Throws
// SettingsError naming the file and the reason (no lock, no move aside, no write), and passes on what
// change throws; in both cases the file stays as it was.
OwnTunings changeOwnTunings(const QString& path, const std::function<void(OwnTunings&)>& change);

// Reads the file of the configuration folder and makes its tunings the listed ones; a damaged file is
// warned of on standard error once a run. Without a configuration folder the list stays empty.
// Returns the warnings.
QStringList loadOwnTunings();

} // namespace fretlore
