#pragma once
// How a command of the command line is declared, read and described. A command states its name,
// its positional arguments and its options once; the one reader here parses `--opt value`,
// `--opt=value` and `--`, checks counts and numeric ranges, and writes the command's help and the
// command list from the same declaration. Every error goes through one writer.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include "support/qt_text.h"

#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fretlore::cli {

// Exit statuses.
inline constexpr int kSuccess = 0;
inline constexpr int kRunFailure = 1;     // a file that cannot be written, no MIDI output
inline constexpr int kBadCommandLine = 2; // a bad command line or an unknown name

// A bad command line: the command stops, and its message becomes the one error line (exit 2).
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A failure at run time (exit 1).
class RunError : public std::runtime_error {
public:
    explicit RunError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct Positional {
    std::string_view name; // "KEY", "ROOT"
    bool optional = false;
    // Takes every remaining word; the words are joined with one blank.
    bool rest = false;
    // Takes every remaining word, each kept apart (Arguments::positionals() lists them); the usage
    // line shows "NAME...".
    bool many = false;
};

struct Option {
    std::string_view name;  // "--fretboard", or a short form such as "-o"
    std::string_view value; // what its value is called ("N"); empty for a flag
    std::string_view help;  // one line for COMMAND --help
    // A whole-number value must lie in min..max (plain decimal digits); unchecked when max < min.
    long long min = 0;
    long long max = -1;
    // Options of one group exclude each other; the usage line shows them as [--a X | --b Y].
    std::string_view group = {};
    bool required = false;

    bool isFlag() const { return value.empty(); }
    bool isNumber() const { return max >= min; }
};

struct Command;

// What the reader made of one command line.
class Arguments {
public:
    const QStringList& positionals() const { return positionals_; }
    // The positional argument of that name, or nullopt when an optional one was not given.
    std::optional<QString> positional(std::string_view name) const;
    bool flag(std::string_view option) const { return flags_.count(std::string(option)) > 0; }
    std::optional<QString> value(std::string_view option) const;
    // A numeric option's value, already checked against its range.
    std::optional<long long> number(std::string_view option) const;

private:
    friend Arguments readArguments(const Command& command, const QStringList& args);
    QStringList positionals_;
    std::vector<std::string_view> positionalNames_;
    std::map<std::string, bool> flags_;
    std::map<std::string, QString> values_;
    std::map<std::string, long long> numbers_;
};

using Runner = std::function<int(const Arguments& args, QTextStream& out, QTextStream& err)>;

struct Command {
    std::string_view name;
    std::string_view summary; // one line for the command list
    std::vector<Positional> positionals = {};
    std::vector<Option> options = {};
    // Lines after the usage line in COMMAND --help.
    std::string_view description = {};
    // More help, such as the list of names the command accepts.
    std::function<void(QTextStream&)> moreHelp = {};
    // Empty while the part of the program behind the command is not built.
    Runner run = {};
};

// "voicings KEY ROOT [--plus] [--fretboard N] [--tuning T]".
QString usageLine(const Command& command);
void writeHelp(const Command& command, QTextStream& out);

// Parses the words after the command word. Throws UsageError for a bad command line.
Arguments readArguments(const Command& command, const QStringList& args);

// True when the words ask for the command's help (--help or -h before any "--").
bool wantsHelp(const QStringList& args);

namespace detail {
inline QString messagePart(const QString& text) { return text; }
inline QString messagePart(std::string_view text) { return toQString(text); }
inline QString messagePart(const char* text) { return QString::fromUtf8(text); }
template <std::integral Number>
QString messagePart(Number number)
{
    return QString::number(number);
}
} // namespace detail

// Fills %1, %2, ... of pattern in one pass: a "%1" inside an argument the user typed stays as it was
// typed, where chained QString::arg calls would fill it in turn.
template <typename... Parts>
QString formatMessage(const QString& pattern, const Parts&... parts)
{
    return pattern.arg(detail::messagePart(parts)...);
}

// The one error writer: "fretlore: MESSAGE" on one line; returns the status.
int fail(QTextStream& err, const QString& message, int status = kBadCommandLine);

// An argument as error lines quote it: in double quotes, control characters escaped, cut to 60
// characters with "…", so that an error is always one short line.
QString quoted(const QString& argument);

// Plain decimal digits in min..max; throws UsageError naming the option otherwise.
long long readNumber(const QString& text, long long min, long long max, std::string_view what);


} // namespace fretlore::cli
