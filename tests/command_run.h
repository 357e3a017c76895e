#pragma once
// Runs one command-line function and keeps what it printed, for the command tests of every area.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace fretlore::test_support {

struct CommandRun {
    int status = -1;
    QString out;
    QString err;
};

template <typename Command>
CommandRun runCommand(Command&& command, const QStringList& args)
{
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = command(args, out, err);
    out.flush();
    err.flush();
    return run;
}

} // namespace fretlore::test_support
