#include "app/preferences.h"
#include "app/config_folder.h"
#include "support/atomic_file.h"
#include "support/regular_file.h"

#include <QDir>
#include <QFileInfo>

namespace fretlore {

namespace {

constexpr qint64 kReadLimit = 64 * 1024;
constexpr int kKeyLimit = 64;
constexpr int kValueLimit = 1024;
constexpr std::size_t kEntryLimit = 1024;
const char* const kFileName = "preferences.ini";
const char* const kExportFolderKey = "export.folder";

QString oneLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value.left(kValueLimit);
}

} // namespace

Preferences Preferences::ofConfigFolder()
{
    try {
        return Preferences(configFilePath(QLatin1String(kFileName)));
    } catch (const SettingsError&) {
        return Preferences(); // no configuration folder: the start says so once
    }
}

Preferences::Preferences(QString path) : path_(std::move(path))
{
    if (!path_.isEmpty())
        values_ = parse(readRegularFile(path_, kReadLimit)).values_;
}

bool Preferences::validKey(const QString& key)
{
    if (key.isEmpty() || key.size() > kKeyLimit)
        return false;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' ||
                        u == '_' || u == '-' || u == '/';
        if (!ok)
            return false;
    }
    return true;
}

Preferences Preferences::parse(const QByteArray& text)
{
    Preferences result;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QString line = QString::fromUtf8(text.constData() + start, end - start);
        start = end + 1;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || line.size() - equals - 1 > kValueLimit)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!validKey(key) || (result.values_.size() >= kEntryLimit && !result.values_.contains(key)))
            continue;
        result.values_[key] = line.mid(equals + 1);
    }
    return result;
}

QByteArray Preferences::format() const
{
    QByteArray out;
    for (const auto& [key, value] : values_)
        out += key.toUtf8() + '=' + value.toUtf8() + '\n';
    return out;
}

void Preferences::save()
{
    if (path_.isEmpty())
        return;
    Preferences merged(path_);
    for (const QString& key : changed_)
        merged.values_[key] = values_.at(key);
    const QString failure = writeFileAtomically(path_, merged.format(), MissingFolder::Make);
    if (!failure.isEmpty())
        throw SettingsError(
            QStringLiteral("the preferences could not be saved to %1 (%2)").arg(path_, failure).toStdString());
    values_ = std::move(merged.values_);
    changed_.clear();
}

bool Preferences::set(const QString& key, const QString& value)
{
    if (!validKey(key) || (values_.size() >= kEntryLimit && !values_.contains(key)))
        return false;
    values_[key] = oneLine(value);
    changed_.insert(key);
    return true;
}

std::optional<QString> Preferences::value(const QString& key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<QString>(it->second);
}

QString Preferences::text(const QString& key, const QString& fallback) const { return value(key).value_or(fallback); }

int Preferences::integer(const QString& key, int fallback, int minimum, int maximum) const
{
    const auto v = value(key);
    if (!v)
        return fallback;
    bool ok = false;
    const int number = v->trimmed().toInt(&ok, 10);
    return ok && number >= minimum && number <= maximum ? number : fallback;
}

QString Preferences::exportFolder() const
{
    const QString folder = text(QLatin1String(kExportFolderKey));
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void Preferences::rememberExport(const QString& file)
{
    set(QLatin1String(kExportFolderKey), QFileInfo(file).absolutePath());
    try {
        save();
    } catch (const SettingsError&) {
        // The exported file is written; its folder is offered again this session all the same.
    }
}

} // namespace fretlore
