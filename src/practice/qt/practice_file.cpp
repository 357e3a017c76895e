/*
 * Keeps the practice statistics file and `stored_`, the last contents read or written, which is
 * the base for counting new answers. `save` reads the file again under a `FileLock` and adds only
 * the changes made since `stored_`, so answers written meanwhile by another window survive. A
 * damaged or oversized file is renamed to `badPath`. When that rename fails, or the path is not a
 * regular file, `keepOff_` makes every write fail rather than overwrite it. Each write goes
 * through `writeFileAtomically`, which creates a missing folder.
 */
#include "practice/qt/practice_file.h"

#include "support/atomic_file.h"
#include "support/file_lock.h"
#include "support/regular_file.h"

#include <QFile>

namespace fretlore {

namespace {

// Far more than every counter of every drill on every fretboard takes.
constexpr qint64 kReadLimit = 1024 * 1024;

} // namespace

practice::Statistics PracticeFile::read()
{
    // Whatever was read becomes the base the next `save` counts changes from.
    stored_ = readFile();
    return stored_;
}

practice::Statistics PracticeFile::readFile()
{
    // Both flags are recomputed on every read, including the rereads inside `save`.
    damaged_ = false;
    keepOff_ = false;
    if (path_.isEmpty())
        return {};
    // A FIFO or a device would block the window and holds no statistics: only a regular file is read.
    // One byte past the limit tells an oversized file from one exactly at it.
    const FileBytes file = readOwnFile(path_, kReadLimit + 1);
    switch (file.state) {
    case FileState::Missing:
    case FileState::Unreadable:
        return {};
    case FileState::NotRegular:
        keepOff_ = true;
        return {};
    case FileState::Read:
        break;
    }
    const QByteArray& bytes = file.bytes;
    // With a limit of 1,048,576 bytes, a file of 1,048,577 bytes is read to one byte past the
    // limit and counts as damaged without being parsed.
    if (bytes.size() <= kReadLimit) {
        if (auto statistics = practice::Statistics::parse(std::string_view(bytes.constData(), bytes.size())))
            return *statistics;
    }
    damaged_ = true;
    // `QFile::rename` does not replace an existing file, so an older bad file is removed first. If
    // the rename still fails, the damaged file is kept off.
    QFile::remove(badPath());
    keepOff_ = !QFile::rename(path_, badPath());
    return {};
}

bool PracticeFile::save(practice::Statistics& statistics, QString* error)
{
    // Without a path, or with a file kept off, `write` only reports the reason and returns false.
    if (path_.isEmpty() || keepOff_)
        return write(statistics, error);
    const FileLock lock(path_);
    if (!lock.failure().isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path_, lock.failure());
        return false;
    }
    practice::Statistics merged = readFile();
    // Only the answers recorded since the last read or save are added, so answers already in the
    // file are not counted twice.
    merged.add(statistics.changesSince(stored_));
    if (!write(merged, error))
        return false;
    // `stored_` and `statistics` change only after a successful write, so both stay as they were
    // on failure.
    stored_ = merged;
    statistics = std::move(merged);
    return true;
}

bool PracticeFile::replace(const practice::Statistics& statistics, QString* error)
{
    if (path_.isEmpty() || keepOff_)
        return write(statistics, error);
    const FileLock lock(path_);
    if (!lock.failure().isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path_, lock.failure());
        return false;
    }
    if (!write(statistics, error))
        return false;
    stored_ = statistics;
    return true;
}

bool PracticeFile::write(const practice::Statistics& statistics, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path_.isEmpty())
        return fail(QStringLiteral("there is no configuration folder"));
    if (keepOff_)
        return fail(QStringLiteral("%1 is not a statistics file and could not be moved aside").arg(path_));
    const std::string text = statistics.format();
    const QString failure = writeFileAtomically(
        path_, QByteArray(text.data(), static_cast<qsizetype>(text.size())), MissingFolder::Make);
    if (!failure.isEmpty())
        return fail(QStringLiteral("%1: %2").arg(path_, failure));
    return true;
}

} // namespace fretlore
