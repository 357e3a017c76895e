#include "practice/qt/practice_file.h"

#include "support/atomic_file.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fretlore {

namespace {

// Far more than every counter of every drill on every fretboard takes.
constexpr qint64 kReadLimit = 1024 * 1024;

enum class Found { Nothing, NotRegular, Text };

// A FIFO or a device would block the window and holds no statistics: only a regular file is read.
Found readRegularFile(const QString& path, QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Found::Nothing;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Found::NotRegular;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Found::Nothing;
    }
    // One byte past the limit tells an oversized file from one exactly at it.
    bytes = file.read(kReadLimit + 1);
    return Found::Text;
}

} // namespace

practice::Statistics PracticeFile::read()
{
    damaged_ = false;
    keepOff_ = false;
    if (path_.isEmpty())
        return {};
    QByteArray bytes;
    switch (readRegularFile(path_, bytes)) {
    case Found::Nothing:
        return {};
    case Found::NotRegular:
        keepOff_ = true;
        return {};
    case Found::Text:
        break;
    }
    if (bytes.size() <= kReadLimit) {
        if (auto statistics = practice::Statistics::parse(std::string_view(bytes.constData(), bytes.size())))
            return *statistics;
    }
    damaged_ = true;
    QFile::remove(badPath());
    keepOff_ = !QFile::rename(path_, badPath());
    return {};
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
