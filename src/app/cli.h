#pragma once
// The command line: `fretlore COMMAND ...` runs one command without a window and exits.

#include <QStringList>
#include <QTextStream>

namespace fretlore::cli {

// True when the arguments ask for the command line rather than the window.
bool wanted(int argc, char** argv);

// Runs the command line; returns the exit status.
int run(int argc, char** argv);

// Runs one command from already split arguments (the first is the command word); for tests.
int dispatch(const QStringList& args, QTextStream& out, QTextStream& err);

// The shared error line: "fretlore: <message>", and the exit status for a bad command line.
int usageError(QTextStream& err, const QString& message);

int runSpell(const QStringList& args, QTextStream& out, QTextStream& err);
int runKey(const QStringList& args, QTextStream& out, QTextStream& err);
int runSteps(const QStringList& args, QTextStream& out, QTextStream& err);
int runOctaves(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace fretlore::cli
