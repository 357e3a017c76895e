#pragma once
// The chord commands of the command line: `generate KEY ROOT` prints the raw generated voicings,
// `voicings KEY ROOT [--plus] [--fretboard N] [--tuning T]` the position grid of a chord page.
// Both take the arguments after the command word and return the exit status.

#include <QStringList>
#include <QTextStream>

namespace fretlore::cli {

int runGenerate(const QStringList& args, QTextStream& out, QTextStream& err);
int runVoicings(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace fretlore::cli
