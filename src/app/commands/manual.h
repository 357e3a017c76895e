#pragma once
// The manual page fretlore(1), written from the same command declarations as --help, so the two
// never disagree.

#include "app/commands/command.h"

#include <QString>

#include <vector>

namespace fretlore::cli {

// The page in man(7) format.
QString manualPage(const std::vector<Command>& commands, const QString& version);

} // namespace fretlore::cli
