#include "app/own_tunings_file.h"

#include "app/config_folder.h"
#include "support/atomic_file.h"
#include "support/file_lock.h"
#include "support/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace fretlore {

namespace {

// Far more than 200 tunings of 40 characters take.
constexpr qint64 kReadLimit = 256 * 1024;

struct FileContent {
    OwnTunings tunings;
    // Empty when every byte of the file was read into the tunings.
    QString damage;
    // Set when the file is there but could not be read at all: it must not be written over.
    QString unreadable;
};

FileContent readFile(const QString& path)
{
    // One byte past the limit tells an oversized file from one exactly at it.
    const FileBytes file = readOwnFile(path, kReadLimit + 1);
    const QByteArray& text = file.bytes;
    const bool cut = text.size() > kReadLimit;
    std::vector<std::string> skipped;
    FileContent content;
    content.tunings = OwnTunings::parse(
        std::string_view(text.constData(), static_cast<std::size_t>(std::min<qint64>(text.size(), kReadLimit))),
        &skipped);
    const QString name = QFileInfo(path).fileName();
    if (file.state == FileState::Unreadable)
        content.unreadable = file.reason;
    if (cut)
        content.damage = QStringLiteral("%1: longer than %2 KiB; the rest is not read").arg(name).arg(kReadLimit / 1024);
    else if (skipped.size() == 1)
        content.damage = QStringLiteral("%1: 1 line skipped (%2)").arg(name, QString::fromStdString(skipped.front()));
    else if (!skipped.empty())
        content.damage = QStringLiteral("%1: %2 lines skipped (the first: %3)")
                             .arg(name)
                             .arg(skipped.size())
                             .arg(QString::fromStdString(skipped.front()));
    return content;
}

void writeOwnTunings(const QString& path, const OwnTunings& tunings)
{
    const QString failure = writeFileAtomically(path, QByteArray::fromStdString(tunings.format()), MissingFolder::Make);
    if (!failure.isEmpty())
        throw SettingsError(
            QStringLiteral("the tunings could not be saved to %1 (%2)").arg(path, failure).toStdString());
}

} // namespace

QString ownTuningsPath() { return configFilePath(QStringLiteral("tunings.ini")); }

OwnTunings readOwnTunings(const QString& path, QStringList* warnings)
{
    FileContent content = readFile(path);
    if (warnings != nullptr && !content.damage.isEmpty())
        warnings->append(content.damage);
    return std::move(content.tunings);
}

OwnTunings changeOwnTunings(const QString& path, const std::function<void(OwnTunings&)>& change)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw SettingsError(QStringLiteral("the tunings could not be saved to %1 (cannot create %2)")
                                .arg(path, info.absolutePath())
                                .toStdString());
    const FileLock lock(path);
    if (!lock.failure().isEmpty())
        throw SettingsError(
            QStringLiteral("the tunings could not be saved to %1 (%2)").arg(path, lock.failure()).toStdString());
    FileContent content = readFile(path);
    if (!content.unreadable.isEmpty())
        throw SettingsError(QStringLiteral("the tunings could not be saved to %1 (it cannot be read: %2; it is left "
                                           "as it is)")
                                .arg(path, content.unreadable)
                                .toStdString());
    change(content.tunings);
    if (!content.damage.isEmpty()) {
        // What could not be read is kept beside the file, never overwritten by the rewrite.
        const QString aside = path + QStringLiteral(".bad");
        QFile::remove(aside);
        if (!QFile::rename(path, aside))
            throw SettingsError(QStringLiteral("the tunings could not be saved to %1 (it holds lines that cannot be "
                                               "read, and it could not be moved aside as %2)")
                                    .arg(path, QFileInfo(aside).fileName())
                                    .toStdString());
        std::fprintf(stderr, "fretlore: %s was moved aside as %s; its readable tunings are kept\n",
                     QFile::encodeName(info.fileName()).constData(), QFile::encodeName(QFileInfo(aside).fileName()).constData());
    }
    writeOwnTunings(path, content.tunings);
    setOwnTunings(content.tunings);
    return std::move(content.tunings);
}

QStringList loadOwnTunings()
{
    QStringList warnings;
    try {
        setOwnTunings(readOwnTunings(ownTuningsPath(), &warnings));
    } catch (const SettingsError&) {
        setOwnTunings({}); // no configuration folder: the start has said so already
    }
    // Commands read the list more than once a run; a damaged file is worth one line.
    static bool warned = false;
    if (!warned)
        for (const QString& warning : warnings)
            std::fprintf(stderr, "fretlore: %s\n", warning.toLocal8Bit().constData());
    warned = warned || !warnings.isEmpty();
    return warnings;
}

} // namespace fretlore
