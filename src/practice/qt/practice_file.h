#pragma once
// The practice statistics on disk ("practice.ini" in the configuration folder). Reading never stops the
// window: a file that is not a statistics file is moved aside as "practice.ini.bad" (replacing an
// older one) and the statistics start empty. Writing replaces the file whole or not at all, under
// the file's lock.

#include "practice/statistics.h"

#include <QString>

namespace fretlore {

class PracticeFile {
public:
    // An empty path stands for no file: nothing is read, and writing fails.
    explicit PracticeFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    QString badPath() const { return path_ + QStringLiteral(".bad"); }

    // The stored statistics, empty for a missing or damaged file (then kept aside).
    practice::Statistics read();
    // True when the last read found a damaged file.
    bool foundDamaged() const { return damaged_; }

    // Adds the answers recorded in statistics since the last read or save to the file as it is now,
    // read again under its lock (another window on the same folder keeps its answers), and makes
    // statistics what the file then holds. False, with the reason in error, when the file cannot be
    // written; the old file and statistics then stay.
    bool save(practice::Statistics& statistics, QString* error = nullptr);
    // Replaces what the file holds with statistics (after a reset); the same failures.
    bool replace(const practice::Statistics& statistics, QString* error = nullptr);

private:
    practice::Statistics readFile();
    bool write(const practice::Statistics& statistics, QString* error);

    QString path_;
    // What the file held at the last read or save: the base the next save's changes are counted from.
    practice::Statistics stored_;
    bool damaged_ = false;
    // A damaged file that could not be moved aside is never written over.
    bool keepOff_ = false;
};

} // namespace fretlore
