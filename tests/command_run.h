#pragma once
// Runs one command-line function and keeps what it printed, for the command tests of every area.

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "app/cli.h"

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

// A command of the command line by its name, callable as runCommand takes it.
inline auto named(const char* name)
{
    return [name](const QStringList& args, QTextStream& out, QTextStream& err) {
        return cli::dispatch(QStringList{QString::fromLatin1(name)} + args, out, err);
    };
}

} // namespace fretlore::test_support
