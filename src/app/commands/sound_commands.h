#pragma once
// The command line's `devices` and `play`. args are the arguments after the command word; the
// return value is the exit status. A QCoreApplication must exist (one is made when there is none).

#include <QStringList>
#include <QTextStream>

namespace fretlore::cli {

int runDevices(const QStringList& args, QTextStream& out, QTextStream& err);
int runPlay(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace fretlore::cli
