#pragma once
// The practice statistics on disk ("practice.ini" in the configuration folder). Reading never stops the
// window: a file that is not a statistics file is moved aside as "practice.ini.bad" (replacing an
// older one) and the statistics start empty. Writing replaces the file whole or not at all.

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

    // False, with the reason in error, when the file cannot be written; the old file then stays.
    bool write(const practice::Statistics& statistics, QString* error = nullptr);

private:
    QString path_;
    bool damaged_ = false;
    // A damaged file that could not be moved aside is never written over.
    bool keepOff_ = false;
};

} // namespace fretlore
