#include "app/preferences.h"
#include "app/settings.h"
#include "support/atomic_file.h"
#include "support/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fretlore {

namespace {

constexpr qint64 kReadLimit = 64 * 1024;
constexpr int kKeyLimit = 64;
constexpr int kValueLimit = 1024;
constexpr std::size_t kEntryLimit = 1024;

QString oneLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value.left(kValueLimit);
}

} // namespace

QString Preferences::defaultPath() { return QDir(settingsDirectory()).filePath(QStringLiteral("preferences.ini")); }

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

Preferences Preferences::read(const QString& path) { return parse(readRegularFile(path, kReadLimit)); }

QByteArray Preferences::format() const
{
    QByteArray out;
    for (const auto& [key, value] : values_)
        out += key.toUtf8() + '=' + value.toUtf8() + '\n';
    return out;
}

void Preferences::write(const QString& path) const
{
    auto failure = [&path](const QString& reason) {
        return SettingsError(
            QStringLiteral("the preferences could not be saved to %1 (%2)").arg(path, reason).toStdString());
    };
    if (path.isEmpty())
        throw SettingsError("the preferences could not be saved: there is no configuration directory");
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory))
        throw failure(QStringLiteral("cannot create %1").arg(directory));
    QString reason;
    if (!writeFileAtomically(path, format(), &reason))
        throw failure(reason);
}

bool Preferences::set(const QString& key, const QString& value)
{
    if (!validKey(key) || (values_.size() >= kEntryLimit && !values_.contains(key)))
        return false;
    values_[key] = oneLine(value);
    return true;
}

void Preferences::remove(const QString& key) { values_.erase(key); }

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

} // namespace fretlore
