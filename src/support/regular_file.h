#pragma once
// Reading the program's own small files (settings, preferences, tunings) without ever blocking or
// reading what is not a file: a FIFO or a device put in their place would hold the start in open()
// or read() and holds nothing of ours anyway.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fretlore {

enum class FileState {
    Missing,    // nothing at the path
    Read,       // a regular file (or a link to one), read
    Unreadable, // there, but the system refused to open it (a file of mode 0200, say)
    NotRegular, // a FIFO, a device, a folder, ...
};

struct FileBytes {
    FileState state = FileState::Missing;
    QByteArray bytes;
    QString reason; // the system's words when Unreadable
};

// The first `limit` bytes of path when it is a regular file, and what was found there otherwise. A
// writer must not replace an Unreadable file: what it holds was never taken in.
inline FileBytes readOwnFile(const QString& path, qint64 limit)
{
    FileBytes result;
    errno = 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) {
            result.state = error == ELOOP ? FileState::NotRegular : FileState::Unreadable;
            result.reason = QString::fromLocal8Bit(std::strerror(error));
        }
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        result.state = FileState::NotRegular;
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.state = FileState::Unreadable;
        result.reason = file.errorString();
        return result;
    }
    result.state = FileState::Read;
    // No more than the file holds: a buffer of `limit` bytes would be asked for on every read.
    result.bytes = file.read(std::min<qint64>(limit, std::max<qint64>(status.st_size, 0) + 1));
    return result;
}

// The first `limit` bytes of path when it is a regular file (or a link to one); empty when it is
// missing, unreadable or anything else.
inline QByteArray readRegularFile(const QString& path, qint64 limit) { return readOwnFile(path, limit).bytes; }

} // namespace fretlore
