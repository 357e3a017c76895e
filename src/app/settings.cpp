/*
 * Reads and writes the fifteen-line settings file. readSettingsLines cuts the file's first bytes
 * into at most kSettingsLines lines. parseSettings then fills a default Settings one line at a
 * time, by position, through small readers that keep the default when a line is absent or does not
 * read. formatSettings and writeSettings produce the matching CR LF text and store it.
 * splashWanted and outputItemOf are lookups built on the same pieces.
 */
#include "app/settings.h"
#include "support/atomic_file.h"
#include "support/regular_file.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace fretlore {

namespace {

// Bytes past this limit are never looked at, so any line lying beyond it keeps its default.
constexpr qint64 kReadLimit = 64 * 1024;
const char* const kFileName = "fretlore.ini";

// Accepts "true" or "false" in any letter case, or any decimal integer, where nonzero means true:
// " 2 " gives true, "0" gives false, and "yes" gives nothing.
std::optional<bool> readBool(const QString& line)
{
    const QString text = line.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number != 0;
}

// toInt fails on anything that is not a decimal int, including values outside int's range;
// surrounding spaces are dropped first, so " 5 " gives 5.
std::optional<int> readInt(const QString& line)
{
    bool ok = false;
    const int value = line.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A list index: outside the list the default stays.
void readIndex(const QStringList& lines, int line, int count, int& value)
{
    // A file shorter than this line leaves the default in place.
    if (line >= lines.size())
        return;
    if (const auto v = readInt(lines[line]); v && *v >= 0 && *v < count)
        value = *v;
}

// A slider position: clamped into the slider's range.
void readSlider(const QStringList& lines, int line, int minimum, int maximum, int& value)
{
    if (line >= lines.size())
        return;
    // Out-of-range numbers are pulled to the nearest end: "200" on the volume line gives 127, and
    // "-5" on the note interval line gives 10.
    if (const auto v = readInt(lines[line]))
        value = std::clamp(*v, minimum, maximum);
}

void readFlag(const QStringList& lines, int line, bool& value)
{
    if (line >= lines.size())
        return;
    if (const auto v = readBool(lines[line]))
        value = *v;
}

// Written capitalised; readBool accepts either case on the way back.
QByteArray boolText(bool value) { return value ? QByteArrayLiteral("True") : QByteArrayLiteral("False"); }

} // namespace

QString settingsPath() { return configFilePath(QLatin1String(kFileName)); }

QStringList readSettingsLines(const QString& path)
{
    const QByteArray bytes = readRegularFile(path, kReadLimit);
    QStringList lines;
    qsizetype start = 0;
    // Stops after kSettingsLines lines, so any further lines are ignored.
    while (start < bytes.size() && lines.size() < kSettingsLines) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append(QString::fromUtf8(bytes.constData() + start, end - start));
        // A CR directly followed by LF counts as one line end, while a lone CR or LF each end a
        // line: "a\r\n\nb" gives "a", "", "b".
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        // A trailing line end yields no extra empty line, because the loop needs start to lie
        // inside the bytes: "a\r\n" gives only "a".
        start = end + 1;
    }
    return lines;
}

bool splashWanted(const QString& path)
{
    if (!QFile::exists(path))
        return true;
    const QStringList lines = readSettingsLines(path);
    // A file that exists but gives no lines (empty or unreadable) shows no splash.
    return !lines.isEmpty() && lines.front() == QLatin1String("True");
}

Settings parseSettings(const QStringList& lines)
{
    // Every field starts at its default, and each reader overwrites only what it can read.
    Settings s;
    readFlag(lines, 0, s.showSplash);
    readIndex(lines, 1, 9, s.fretboardType);
    readIndex(lines, 2, 3, s.dotStyle);
    readFlag(lines, 3, s.leftHanded);
    readFlag(lines, 4, s.keyboardShown);
    readFlag(lines, 5, s.keyNames);
    readFlag(lines, 6, s.fretNumbers);
    // Taken as it stands, even when empty.
    if (lines.size() > 7)
        s.sound.device = lines[7];
    readIndex(lines, 8, kInstrumentCount, s.sound.instrument);
    readSlider(lines, 9, 0, 127, s.sound.volume);
    readSlider(lines, 10, 0, 150, s.sound.chordInterval);
    readSlider(lines, 11, 10, 150, s.sound.noteInterval);
    readIndex(lines, 12, 4, s.sound.pattern);
    readIndex(lines, 13, 3, s.sound.octaves);
    readIndex(lines, 14, kPadCount, s.sound.pad);
    return s;
}

QByteArray formatSettings(const Settings& s)
{
    // A name never breaks a line of its own.
    QString device = s.sound.device;
    device.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Array order is line order; parseSettings reads these back by the same positions.
    const QByteArray lines[kSettingsLines] = {
        boolText(s.showSplash),
        QByteArray::number(s.fretboardType),
        QByteArray::number(s.dotStyle),
        boolText(s.leftHanded),
        boolText(s.keyboardShown),
        boolText(s.keyNames),
        boolText(s.fretNumbers),
        device.toUtf8(),
        QByteArray::number(s.sound.instrument),
        QByteArray::number(s.sound.volume),
        QByteArray::number(s.sound.chordInterval),
        QByteArray::number(s.sound.noteInterval),
        QByteArray::number(s.sound.pattern),
        QByteArray::number(s.sound.octaves),
        QByteArray::number(s.sound.pad),
    };
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

void writeSettings(const QString& path, const Settings& settings)
{
    if (path.isEmpty())
        throw SettingsError("the settings could not be saved: there is no configuration directory");
    // An empty returned string is treated as success, and any other text is put into the message
    // as the reason.
    const QString failure = writeFileAtomically(path, formatSettings(settings), MissingFolder::Make);
    if (!failure.isEmpty())
        throw SettingsError(
            QStringLiteral("the settings could not be saved to %1 (%2)").arg(path, failure).toStdString());
}

int outputItemOf(const QStringList& outputs, const QString& name)
{
    // With duplicate names the last one wins, and an absent name gives 0: for outputs "A", "B",
    // "A", the name "A" gives 2 and "C" gives 0.
    const qsizetype last = outputs.lastIndexOf(name);
    return last < 0 ? 0 : static_cast<int>(last);
}

} // namespace fretlore
