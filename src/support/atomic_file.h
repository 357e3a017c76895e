#pragma once
// Files that appear whole or not at all: written beside the target and renamed over it, so that a
// failure (a full disk, a size limit, a path that cannot be created) leaves no partial file. Every
// writer of the program goes through here: writeFileAtomically for a file written at once, AtomicFile
// for one written as it is made; each says in its error what the system refused.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace fretlore {

// The reason for a failed file operation: the system's own words for errnoValue when it is set
// ("No space left on device", "File too large"), otherwise Qt's.
inline QString fileErrorReason(int errnoValue, const QFileDevice& file)
{
    if (errnoValue != 0)
        return QString::fromLocal8Bit(std::strerror(errnoValue));
    const QString qt = file.errorString();
    return qt.isEmpty() ? QStringLiteral("the file could not be written") : qt;
}

// Why path cannot be replaced by a new file, or empty when it can: a device, a FIFO or a socket would
// be renamed over and turned into a regular file, so only a regular file (or a symlink to one, which
// is written through to its target) or nothing at all is a target.
inline QString unsuitableTargetReason(const QString& path)
{
    struct stat status {};
    errno = 0;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        // Nothing there yet is the usual case; a loop of links would be replaced by a file.
        if (errno == ENOENT)
            return {};
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("it is a folder");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    return {};
}

// A QSaveFile that keeps the errno of its first failure.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path) : file_(path) {}

    // Creates the temporary file beside the target: this is where an unwritable path shows.
    bool open()
    {
        reason_ = unsuitableTargetReason(file_.fileName());
        if (!reason_.isEmpty()) {
            failed_ = true;
            return false;
        }
        errno = 0;
        if (file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return true;
        remember();
        return false;
    }

    bool write(const char* data, qint64 size)
    {
        if (failed_)
            return false;
        errno = 0;
        while (size > 0) {
            const qint64 written = file_.write(data, size);
            if (written <= 0) {
                remember();
                file_.cancelWriting();
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    }
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }

    // For a header that is known only at the end.
    bool seek(qint64 position)
    {
        if (failed_)
            return false;
        errno = 0;
        if (file_.seek(position))
            return true;
        remember();
        file_.cancelWriting();
        return false;
    }

    // Renames the file into place; false (and nothing at the path) after any failure.
    bool commit()
    {
        // After a failure the temporary file is discarded when this object goes.
        if (failed_)
            return false;
        errno = 0;
        if (file_.commit())
            return true;
        remember();
        return false;
    }

    // Why it failed: "No space left on device", "Permission denied", ...
    QString errorString() const { return reason_; }

private:
    void remember()
    {
        if (!failed_)
            reason_ = fileErrorReason(errno, file_);
        failed_ = true;
    }

    QSaveFile file_;
    bool failed_ = false;
    QString reason_;
};

// Whether the folders on the way to a file are made: the program's own files are written wherever
// their folder should be; a file the user named goes only where that path already leads.
enum class MissingFolder { Make, Refuse };

// Writes bytes as the whole file at path, and reports a failure in one way for every writer: the
// empty string when the file is written, otherwise why not ("cannot create FOLDER", or what the
// system refused). After a failure the previous file stays as it was and nothing else is left.
[[nodiscard]] inline QString writeFileAtomically(const QString& path, const QByteArray& bytes, MissingFolder missing)
{
    if (missing == MissingFolder::Make) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot create %1").arg(folder);
    }
    AtomicFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return {};
    return file.errorString();
}

} // namespace fretlore
