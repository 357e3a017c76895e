#pragma once
// Whether the user's own folders are known. Without HOME (and without the XDG variable that would
// name the folder directly), Qt falls back to "/.config" or "/.cache": folders that are no user's.

#include <QDir>
#include <QString>

namespace fretlore {

// xdgVariable: "XDG_CONFIG_HOME", "XDG_CACHE_HOME", ...
inline bool userFolderKnown(const char* xdgVariable)
{
    const auto absolute = [](const char* variable) {
        const QString value = qEnvironmentVariable(variable);
        return !value.isEmpty() && QDir::isAbsolutePath(value);
    };
    return absolute(xdgVariable) || absolute("HOME");
}

} // namespace fretlore
