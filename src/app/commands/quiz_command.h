#pragma once
// `fretlore quiz DRILL`: a drill on the terminal. Questions go to standard output (flushed after each,
// so that the quiz works through a pipe), answers come from standard input one a line, and the last
// line is the score. It keeps no statistics: a seeded run asks the same questions every time.

#include "app/commands/command.h"

#include <istream>

namespace fretlore::cli {

Command quizCommand();

// The quiz on any input; the command reads standard input.
int runQuiz(const Arguments& args, std::istream& in, QTextStream& out, QTextStream& err);

} // namespace fretlore::cli
