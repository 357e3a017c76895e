#pragma once
// The one rule for where the program's own files live: the folder FRETLORE_CONFIG_DIR names, else
// "fretlore" in the XDG configuration folder. The settings file, the preferences, one's own
// tunings, the practice statistics and the help pages all take their path from here.

#include <QString>

#include <stdexcept>

namespace fretlore {

// A file of the program's own could not be written, or there is no folder for it; the message
// names the file and the reason.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SettingsError when there is no configuration folder at all (no HOME, XDG_CONFIG_HOME or
// FRETLORE_CONFIG_DIR).
QString configFolder();
// The file of that name in configFolder(); throws as configFolder() does.
QString configFilePath(const QString& name);

} // namespace fretlore
