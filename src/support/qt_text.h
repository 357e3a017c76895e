#pragma once
// The one conversion between the standard strings of the Qt-free code and Qt's strings.

#include <QString>

#include <string>
#include <string_view>

namespace fretlore {

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toStdString(const QString& text) { return text.toStdString(); }

} // namespace fretlore
