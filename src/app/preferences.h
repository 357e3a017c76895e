#pragma once
// The program's own choices that the fifteen-line settings file has no line for (the tuning of each
// fretboard type, the capo, the last folder of an export, ...): "preferences.ini" beside the settings
// file, one "key=value" a line. The settings file itself never changes shape for them.
//
// Reading never fails and never blocks: only a regular file is read, from its first 64 KiB; a line
// that is not "key=value" with a well-formed key is skipped, and the rest are kept. Keys this build
// does not know are kept too, so that an older and a newer build can share the file. Writing
// replaces the file as a whole or leaves the previous one untouched.

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace fretlore {

class Preferences {
public:
    // "preferences.ini" in settingsDirectory(); throws SettingsError when there is no such folder.
    static QString defaultPath();

    static Preferences read(const QString& path);
    static Preferences parse(const QByteArray& text);
    QByteArray format() const;
    // Throws SettingsError naming the file and the reason; the old file then stays as it was.
    void write(const QString& path) const;

    // A key is 1 to 64 characters of letters, digits, '.', '_', '-' and '/'; a value is one line of
    // at most 1024 characters (line breaks become spaces). A bad key is refused (false).
    static bool validKey(const QString& key);
    bool set(const QString& key, const QString& value);
    void remove(const QString& key);

    std::optional<QString> value(const QString& key) const;
    QString text(const QString& key, const QString& fallback = {}) const;
    // The value as a decimal integer inside [minimum, maximum], else the fallback.
    int integer(const QString& key, int fallback, int minimum, int maximum) const;

    bool operator==(const Preferences&) const = default;

private:
    std::map<QString, QString> values_;
};

} // namespace fretlore
