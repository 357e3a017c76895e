#include "app/own_tunings_file.h"

#include "app/config_folder.h"
#include "support/atomic_file.h"
#include "support/regular_file.h"

#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace fretlore {

namespace {

// Far more than 200 tunings of 40 characters take.
constexpr qint64 kReadLimit = 256 * 1024;

} // namespace

QString ownTuningsPath() { return configFilePath(QStringLiteral("tunings.ini")); }

OwnTunings readOwnTunings(const QString& path, QStringList* warnings)
{
    const QByteArray text = readRegularFile(path, kReadLimit);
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
    const QString failure = writeFileAtomically(path, QByteArray::fromStdString(tunings.format()), MissingFolder::Make);
    if (!failure.isEmpty())
        throw SettingsError(
            QStringLiteral("the tunings could not be saved to %1 (%2)").arg(path, failure).toStdString());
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
