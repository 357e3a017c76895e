#pragma once
// Applies the settings file to the window as it starts and writes it when the window closes.
// Options are applied through their controls, so that each control whose value changes runs its
// handler as a user's change would (a fretboard type rebuilds the fretboard and selects a tuning).

#include "app/settings.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace fretlore {

class FretboardController;
class OptionsPage;
class Preferences;

class SettingsKeeper : public QObject {
    Q_OBJECT

public:
    // The names of the output list, item 0 first, against which a stored device is looked up.
    using OutputList = std::function<QStringList()>;

    // Watches the window for its close; path is where the file is read and written. The choices
    // the file has no line for (the capo, the tuning of each fretboard type, the window's size) are
    // kept in the program's preferences.
    SettingsKeeper(QWidget& window, OptionsPage& options, FretboardController& fretboard, QString path,
                   Preferences& preferences, OutputList outputs);

    // Reads the file and sets the controls from it, and from the preferences; without a file every
    // default stays.
    void apply();
    // The current choices as the file stores them.
    Settings current() const;
    // Writes the file and the preferences; a failure goes to the error handler with one message, and the window closes
    // all the same.
    void save();

    // The sound settings as read; the Options page's sound group and the player keep them current.
    SoundSettings& sound() { return sound_; }
    const QString& path() const { return path_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySettingsFile();
    void applyPreferences();
    void savePreferences();

    QWidget& window_;
    OptionsPage& options_;
    FretboardController& fretboard_;
    QString path_;
    Preferences& preferences_;
    OutputList outputs_;
    SoundSettings sound_;
    // The tuning string last chosen on each fretboard type, kept in the preferences.
    std::map<int, QString> tuningByType_;
    // The row each fretboard type's tuning was chosen from ("catalogue:16", "mine:Open C#").
    std::map<int, QString> tuningRowByType_;
};

} // namespace fretlore
