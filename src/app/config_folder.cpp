/*
 * Finds the program's configuration folder and builds file paths inside it. A non-empty
 * FRETLORE_CONFIG_DIR wins. Otherwise it uses "fretlore" under the generic configuration location,
 * and throws SettingsError when no such location is known.
 */
#include "app/config_folder.h"

#include "support/user_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace fretlore {

QString configFolder()
{
    const QString overridden = qEnvironmentVariable("FRETLORE_CONFIG_DIR");
    if (!overridden.isEmpty())
        return overridden;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty() || !userFolderKnown("XDG_CONFIG_HOME"))
        throw SettingsError("no configuration directory: set HOME, XDG_CONFIG_HOME or FRETLORE_CONFIG_DIR");
    return QDir(base).filePath(QStringLiteral("fretlore"));
}

QString configFilePath(const QString& name) { return QDir(configFolder()).filePath(name); }

} // namespace fretlore
