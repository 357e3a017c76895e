#pragma once
// Reading the program's own small files (settings, preferences, tunings) without ever blocking or
// reading what is not a file: a FIFO or a device put in their place would hold the start in open()
// or read() and holds nothing of ours anyway.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fretlore {

// The first `limit` bytes of path when it is a regular file (or a link to one); empty when it is
// missing, unreadable or anything else.
inline QByteArray readRegularFile(const QString& path, qint64 limit)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return {};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return file.read(limit);
}

} // namespace fretlore
