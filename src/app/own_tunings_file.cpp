#include "app/own_tunings_file.h"

#include "app/settings.h"
#include "support/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fretlore {

namespace {

// Far more than 200 tunings of 40 characters take.
constexpr qint64 kReadLimit = 256 * 1024;

// The file's first bytes when it is a regular file; empty otherwise (a FIFO or a device would block
// the start and holds no tunings).
QByteArray readRegularFile(const QString& path)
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
    return file.read(kReadLimit);
}

} // namespace

QString ownTuningsPath() { return QDir(settingsDirectory()).filePath(QStringLiteral("tunings.ini")); }

OwnTunings readOwnTunings(const QString& path, QStringList* warnings)
{
    const QByteArray text = readRegularFile(path);
    std::vector<std::string> skipped;
    OwnTunings tunings = OwnTunings::parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                                           &skipped);
    if (warnings != nullptr)
        for (const std::string& warning : skipped)
            warnings->append(QFileInfo(path).fileName() + QLatin1Char(' ') + QString::fromStdString(warning));
    return tunings;
}

void writeOwnTunings(const QString& path, const OwnTunings& tunings)
{
    auto failure = [&path](const QString& reason) {
        return SettingsError(QStringLiteral("the tunings could not be saved to %1 (%2)").arg(path, reason).toStdString());
    };
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory))
        throw failure(QStringLiteral("cannot create %1").arg(directory));
    QString reason;
    if (!writeFileAtomically(path, QByteArray::fromStdString(tunings.format()), &reason))
        throw failure(reason);
}

QStringList loadOwnTunings()
{
    QStringList warnings;
    try {
        setOwnTunings(readOwnTunings(ownTuningsPath(), &warnings));
    } catch (const SettingsError&) {
        setOwnTunings({}); // no configuration folder: the start has said so already
    }
    for (const QString& warning : warnings)
        std::fprintf(stderr, "fretlore: %s (skipped)\n", warning.toLocal8Bit().constData());
    return warnings;
}

} // namespace fretlore
