#include "app/config_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace fretlore {

QString configFolder()
{
    const QString overridden = qEnvironmentVariable("FRETLORE_CONFIG_DIR");
    if (!overridden.isEmpty())
        return overridden;
    // Without HOME, Qt falls back to "/.config": a folder that is no user's, so there is none.
    const auto absolute = [](const char* variable) {
        const QString value = qEnvironmentVariable(variable);
        return !value.isEmpty() && QDir::isAbsolutePath(value);
    };
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty() || (!absolute("XDG_CONFIG_HOME") && !absolute("HOME")))
        throw SettingsError("no configuration directory: set HOME, XDG_CONFIG_HOME or FRETLORE_CONFIG_DIR");
    return QDir(base).filePath(QStringLiteral("fretlore"));
}

QString configFilePath(const QString& name) { return QDir(configFolder()).filePath(name); }

} // namespace fretlore
