#pragma once
// The program's own choices that the fifteen-line settings file has no line for (the tuning of each
// fretboard type, the capo, the window's size, the drills, the last export folder and formats): one
// file in the configuration folder, one "key=value" a line. The settings file itself never changes
// shape for them.
//
// One Preferences is made as the program starts and handed to every part that keeps a choice in it;
// each part changes its own keys in that one object, so that no part ever writes back a stale copy
// over another's change; it cannot be copied for that reason. A save takes the file as it is then
// and puts this program's changes into it, so that another running copy's changes stay too.
//
// Reading never fails and never blocks: only a regular file is read, from its first 64 KiB; a line
// that is not "key=value" with a well-formed key is skipped, and the rest are kept. Keys this build
// does not know are kept too, so that an older and a newer build can share the file. Saving takes
// the file's lock, reads it again and rewrites only the lines of the keys changed here: every other
// line (comments, lines this reader skips, what lies past its limit) stays as it is. A file that is
// there but cannot be read is never written over. Saving replaces the file as a whole or leaves the
// previous one untouched.

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <set>

namespace fretlore {

class Preferences {
public:
    // The file of the configuration folder; without such a folder, nothing is read or saved.
    static Preferences ofConfigFolder();
    // The values of the file at path; an empty path stands for no file (nothing read or saved).
    explicit Preferences(QString path = {});
    Preferences(Preferences&&) = default;
    Preferences& operator=(Preferences&&) = default;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    const QString& path() const { return path_; }
    // Writes the keys changed since the last save into the file as it is now, and takes its other
    // keys in. Throws SettingsError naming the file and the reason; the old file then stays as it
    // was. Without a file there is nothing to do.
    void save();

    // The values a file's text holds (kept nowhere), and the text that holds these values.
    static Preferences parse(const QByteArray& text);
    QByteArray format() const;

    // A key is 1 to 64 characters of letters, digits, '.', '_', '-' and '/'; a value is one line of
    // at most 1024 characters (line breaks become spaces). A bad key is refused (false).
    static bool validKey(const QString& key);
    bool set(const QString& key, const QString& value);

    std::optional<QString> value(const QString& key) const;
    QString text(const QString& key, const QString& fallback = {}) const;
    // The value as a decimal integer inside [minimum, maximum], else the fallback.
    int integer(const QString& key, int fallback, int minimum, int maximum) const;

    // Where every save dialog of the program opens: the folder of the file exported last while it
    // is still there, else the home folder.
    QString exportFolder() const;
    // Remembers the folder of a file just exported and saves (with any other change). A failure to
    // save is passed over: remembering is a convenience, and the file itself has been written.
    void rememberExport(const QString& file);

    // The same values, wherever they are kept.
    bool operator==(const Preferences& other) const { return values_ == other.values_; }

private:
    QString path_;
    std::map<QString, QString> values_;
    // Set here since the last save.
    std::set<QString> changed_;
};

} // namespace fretlore
