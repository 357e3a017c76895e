#pragma once
// The command line: `fretlore COMMAND ...` runs one command without a window and exits.

#include <QStringList>
#include <QTextStream>

#include <optional>
#include <string>

namespace fretlore::cli {

// True when the arguments ask for the command line rather than the window.
bool wanted(int argc, char** argv);

// Runs the command line; returns the exit status.
int run(int argc, char** argv);

// Runs one command from already split arguments (the first is the command word); for tests.
int dispatch(const QStringList& args, QTextStream& out, QTextStream& err);

// The shared error line: "fretlore: <message>", and the exit status for a bad command line.
int usageError(QTextStream& err, const QString& message);

// Readers of the arguments that several commands share. Each writes the one-line error and gives
// nullopt when the text is not acceptable.
std::optional<std::string> readRootArgument(const QString& text, QTextStream& err); // sharp spelling
std::optional<std::string> readNoteListArgument(const QString& text, QTextStream& err);
std::optional<int> readFretboardArgument(const QString& text, QTextStream& err);      // 0..8
std::optional<std::string> readTuningArgument(const QString& text, QTextStream& err); // seven entries

int runSpell(const QStringList& args, QTextStream& out, QTextStream& err);
int runKey(const QStringList& args, QTextStream& out, QTextStream& err);
int runSteps(const QStringList& args, QTextStream& out, QTextStream& err);
int runOctaves(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace fretlore::cli
