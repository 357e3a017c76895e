/*
 * Holds key=value preferences in memory and in one ini-style file. Loading is bounded by
 * kReadLimit, by the key shape and by kEntryLimit. set() records each key it touches in changed_,
 * and save() rewrites only those keys' lines in the file as it stands on disk, under a file lock,
 * so other lines and keys survive. After a save the values are reread from what was written. A
 * Preferences without a path never touches disk.
 */
#include "app/preferences.h"
#include "app/config_folder.h"
#include "support/atomic_file.h"
#include "support/file_lock.h"
#include "support/regular_file.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace fretlore {

namespace {

// Only this many leading bytes are read; lines past it are ignored on reading but carried through
// on saving.
constexpr qint64 kReadLimit = 64 * 1024;
// A save carries the whole file through; a file far past anything of ours is left alone.
constexpr qint64 kRewriteLimit = 4 * 1024 * 1024;
// The parser, keyOfLine and set() all refuse keys longer than kKeyLimit and new keys past
// kEntryLimit. The parser and keyOfLine also skip lines whose value exceeds kValueLimit.
constexpr int kKeyLimit = 64;
constexpr int kValueLimit = 1024;
constexpr std::size_t kEntryLimit = 1024;
const char* const kFileName = "preferences.ini";
const char* const kExportFolderKey = "export.folder";

QString oneLine(QString value)
{
    // Line breaks become spaces, because a break inside a value would split it into another line
    // on reading. The cut to kValueLimit keeps the parser from dropping the line.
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
    // An empty path, as with no configuration folder, starts with no values.
    if (!path_.isEmpty())
        values_ = parse(readRegularFile(path_, kReadLimit)).values_;
}

bool Preferences::validKey(const QString& key)
{
    if (key.isEmpty() || key.size() > kKeyLimit)
        return false;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        // Keys are ASCII letters, digits and . _ - / only: "practice.low-fret" passes, while one
        // with a space or '=' fails.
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
        // Skips one break character, so a CRLF pair leaves an empty line, which the '=' test then
        // discards.
        start = end + 1;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The test equals <= 0 drops lines with no '=' and lines that start with one. Values are
        // not trimmed, so "a = b" stores " b" under "a".
        if (equals <= 0 || line.size() - equals - 1 > kValueLimit)
            continue;
        const QString key = line.left(equals).trimmed();
        // Past kEntryLimit distinct keys only existing keys can still be replaced; a later
        // duplicate line overrides an earlier one.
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

namespace {

// The key of a "key=value" line as the reader takes it, or empty.
QString keyOfLine(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    // Mirrors the checks in parse, so save finds exactly the keys the reader would.
    if (equals <= 0 || line.size() - equals - 1 > kValueLimit)
        return {};
    const QString key = QString::fromUtf8(line.left(equals)).trimmed();
    return Preferences::validKey(key) ? key : QString();
}

} // namespace

void Preferences::save()
{
    // Without a path nothing is written and no error is raised.
    if (path_.isEmpty())
        return;
    const auto fail = [this](const QString& reason) {
        throw SettingsError(
            QStringLiteral("the preferences could not be saved to %1 (%2)").arg(path_, reason).toStdString());
    };
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("cannot create %1").arg(folder));
    // Held from reading the file to writing it, so another saver's changes cannot land between the
    // two.
    const FileLock lock(path_);
    if (!lock.failure().isEmpty())
        fail(lock.failure());
    // Reads one byte past kRewriteLimit to tell a file at the limit from one over it.
    const FileBytes file = readOwnFile(path_, kRewriteLimit + 1);
    if (file.state == FileState::Unreadable)
        fail(QStringLiteral("it cannot be read: %1; it is left as it is").arg(file.reason));
    if (file.bytes.size() > kRewriteLimit)
        fail(QStringLiteral("it is larger than %1 MiB; it is left as it is").arg(kRewriteLimit / (1024 * 1024)));
    const QByteArray& text = file.bytes;

    // Only the lines of the keys changed here are rewritten; every other line (another copy's keys,
    // comments, lines this reader skips) goes through as it stands. A changed key the reader would
    // not find within its limit is written where it will.
    struct Line {
        qsizetype start;
        qsizetype end; // past the line break
        QByteArray content;
    };
    std::vector<Line> lines;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QByteArray content = text.mid(start, end - start);
        // Steps over a single break character; a CRLF pair again yields an empty line holding the
        // LF.
        if (end < text.size())
            ++end;
        lines.push_back({start, end, content});
        start = end;
    }
    std::set<QString> readable;
    // A changed key counts as present only on a line wholly within kReadLimit, where the reader
    // sees it; a key found only beyond that limit is written anew.
    for (const Line& line : lines)
        if (line.end <= kReadLimit)
            if (const QString key = keyOfLine(line.content); changed_.contains(key))
                readable.insert(key);
    QByteArray added;
    for (const QString& key : changed_)
        if (!readable.contains(key))
            added += key.toUtf8() + '=' + values_.at(key).toUtf8() + '\n';
    QByteArray out;
    bool addedWritten = false;
    for (const Line& line : lines) {
        // Keys missing from the readable part go just before the first line that ends past
        // kReadLimit, so that they fall in the range the reader takes.
        if (!addedWritten && line.end > kReadLimit) {
            out += added;
            addedWritten = true;
        }
        const QString key = keyOfLine(line.content);
        if (changed_.contains(key)) {
            const qsizetype breakAt = line.start + line.content.size();
            // The line keeps its own break character; a last line without one gets '\n'.
            const QByteArray lineBreak = breakAt < line.end ? text.mid(breakAt, line.end - breakAt) : QByteArray("\n");
            out += key.toUtf8() + '=' + values_.at(key).toUtf8() + lineBreak;
        } else {
            out += text.mid(line.start, line.end - line.start);
            // A kept last line without a break gets one, so anything written after it starts on
            // its own line.
            if (line.end == text.size() && !text.endsWith('\n') && !text.endsWith('\r'))
                out += '\n';
        }
    }
    if (!addedWritten)
        out += added;

    const QString failure = writeFileAtomically(path_, out, MissingFolder::Make);
    if (!failure.isEmpty())
        fail(failure);
    // Reread from the bytes just written, with the same limit as at load, so the values now
    // include keys that others saved.
    values_ = parse(out.left(kReadLimit)).values_;
    // Cleared only here: a throw above leaves the changes in place for the next save.
    changed_.clear();
}

bool Preferences::set(const QString& key, const QString& value)
{
    // Invalid keys, and new keys beyond kEntryLimit, are refused with false and leave the values
    // unchanged.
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
    // Surrounding spaces are allowed: " 12" within the bounds counts, while "12x" or a number past
    // the maximum gives the fallback.
    const int number = v->trimmed().toInt(&ok, 10);
    return ok && number >= minimum && number <= maximum ? number : fallback;
}

QString Preferences::exportFolder() const
{
    const QString folder = text(QLatin1String(kExportFolderKey));
    // Falls back to the home folder when the remembered folder is unset or is no longer a folder.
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
