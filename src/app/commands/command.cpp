/*
 * Implements the command reader and help writer declared in command.h. readArguments walks the
 * words once and separates options from positional words through looksLikeOption and findOption.
 * It fills the flag, value and range-checked number maps of the Arguments it befriends, then
 * checks required options and positional counts, joining surplus words into a rest positional.
 * usageLine and writeHelp render the same Command declaration, so the help shows exactly what the
 * reader accepts. fail, quoted and readNumber give every error its one short line.
 */
#include "app/commands/command.h"

#include <algorithm>

namespace fretlore::cli {

namespace {

// The limit applies to the escaped text, so an argument full of control characters reaches it
// sooner than its raw length suggests.
constexpr int kQuotedLength = 60;

QString text(std::string_view s) { return toQString(s); }

// Linear search by exact name; the caller must cut off any "=value" first, and nullptr means the
// command has no such option.
const Option* findOption(const Command& command, const QString& name)
{
    for (const Option& option : command.options)
        if (name == text(option.name))
            return &option;
    return nullptr;
}

// A word is read as an option when it starts with "--", or when it is one of the command's short
// options; anything else (a note string such as "-2", a fret list) is a positional argument.
bool looksLikeOption(const Command& command, const QString& word)
{
    // A bare "--" is not an option here; readArguments catches it as the end of options before
    // asking. Any longer "--word" counts, even an unknown one, so it then fails as an unknown
    // option instead of passing as a positional.
    if (word.startsWith(QLatin1String("--")) && word.size() > 2)
        return true;
    // A single-dash word is an option only when its part before '=' names a declared option and
    // its second character is not a digit. "-o" with -o declared is an option, while "-2" or an
    // undeclared "-x" stays a positional word.
    const QString name = word.section(QLatin1Char('='), 0, 0);
    return word.startsWith(QLatin1Char('-')) && word.size() > 1 && !word.at(1).isDigit() &&
           findOption(command, name) != nullptr;
}

// Builds the list that the unknown-option error shows. --help is added because wantsHelp handles
// it and no command declares it.
QString acceptedOptions(const Command& command)
{
    QStringList names;
    for (const Option& option : command.options)
        names << (option.isFlag() ? text(option.name) : text(option.name) + QLatin1Char(' ') + text(option.value));
    names << QStringLiteral("--help");
    return names.join(QStringLiteral(", "));
}

// The sheet command's CHORD is optional and many, so it prints as "[CHORD...]".
QString positionalUsage(const Command& command)
{
    QStringList words;
    for (const Positional& p : command.positionals) {
        const QString word = p.many ? text(p.name) + QStringLiteral("...") : text(p.name);
        words << (p.optional ? QStringLiteral("[%1]").arg(word) : word);
    }
    return words.join(QLatin1Char(' '));
}

// A flag shows its name only ("--left"); a valued option adds its value word ("--fretboard N").
QString optionUsage(const Option& option)
{
    return option.isFlag() ? text(option.name) : text(option.name) + QLatin1Char(' ') + text(option.value);
}

} // namespace

// Maps the name to its index in declaration order and returns the word at that index. An unknown
// name, or fewer words than that index, gives nullopt.
std::optional<QString> Arguments::positional(std::string_view name) const
{
    for (std::size_t i = 0; i < positionalNames_.size(); ++i)
        if (positionalNames_[i] == name)
            return i < static_cast<std::size_t>(positionals_.size()) ? std::optional<QString>(positionals_[i])
                                                                     : std::nullopt;
    return std::nullopt;
}

std::optional<QString> Arguments::value(std::string_view option) const
{
    const auto it = values_.find(std::string(option));
    return it == values_.end() ? std::nullopt : std::optional<QString>(it->second);
}

std::optional<long long> Arguments::number(std::string_view option) const
{
    const auto it = numbers_.find(std::string(option));
    return it == numbers_.end() ? std::nullopt : std::optional<long long>(it->second);
}

QString usageLine(const Command& command)
{
    QStringList parts{text(command.name)};
    const QString positional = positionalUsage(command);
    // Positional arguments come first, except where every option is optional and the command
    // reads best with its options first (render's output file comes last).
    if (!positional.isEmpty())
        parts << positional;
    // A group is printed once, at the place of its first member, as "[--a X | --b Y]"; its other
    // members are then skipped.
    std::vector<std::string_view> groupsDone;
    for (const Option& option : command.options) {
        if (!option.group.empty()) {
            if (std::find(groupsDone.begin(), groupsDone.end(), option.group) != groupsDone.end())
                continue;
            groupsDone.push_back(option.group);
            QStringList members;
            for (const Option& other : command.options)
                if (other.group == option.group)
                    members << optionUsage(other);
            parts << QStringLiteral("[%1]").arg(members.join(QStringLiteral(" | ")));
            continue;
        }
        // Required options appear bare and optional ones in brackets, so "-o FILE" shows as
        // required in the diagram usage line.
        parts << (option.required ? optionUsage(option) : QStringLiteral("[%1]").arg(optionUsage(option)));
    }
    return parts.join(QLatin1Char(' '));
}

// Output order is usage line, summary, optional description, option table, then moreHelp.
void writeHelp(const Command& command, QTextStream& out)
{
    out << "usage: fretlore " << usageLine(command) << "\n";
    out << text(command.summary) << "\n";
    if (!command.description.empty())
        out << text(command.description) << "\n";
    if (!command.options.empty()) {
        // The option column is padded to the longest usage plus two blanks, so all help texts
        // start in one column.
        int width = 0;
        for (const Option& option : command.options)
            width = std::max(width, static_cast<int>(optionUsage(option).size()));
        out << "options:\n";
        for (const Option& option : command.options)
            out << "  " << optionUsage(option).leftJustified(width + 2) << text(option.help) << "\n";
    }
    if (command.moreHelp)
        command.moreHelp(out);
}

// Scanning stops at the first "--", so a "--help" after it is taken as a positional word. "-h" is
// accepted here even though no command declares it.
bool wantsHelp(const QStringList& args)
{
    for (const QString& word : args) {
        if (word == QLatin1String("--"))
            return false;
        if (word == QLatin1String("--help") || word == QLatin1String("-h"))
            return true;
    }
    return false;
}

Arguments readArguments(const Command& command, const QStringList& args)
{
    const QString name = text(command.name);
    Arguments parsed;
    // The names are recorded so that Arguments::positional can turn a name into an index later.
    for (const Positional& p : command.positionals)
        parsed.positionalNames_.push_back(p.name);
    QStringList words;
    bool optionsEnded = false;

    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        // Only the first "--" ends the options; any later "--" is kept as a positional word.
        if (!optionsEnded && word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !looksLikeOption(command, word)) {
            words << word;
            continue;
        }
        // "--fretboard=3" splits into name "--fretboard" and value "3"; a word without '=' is the
        // name alone.
        const int equals = word.indexOf(QLatin1Char('='));
        const QString optionName = equals > 0 ? word.left(equals) : word;
        const Option* option = findOption(command, optionName);
        if (option == nullptr)
            throw UsageError(QStringLiteral("%1: unknown option %2 (accepted: %3)")
                                 .arg(name, quoted(optionName), acceptedOptions(command)));
        const std::string key(option->name);
        // A second value would silently win over the first: which one the user meant is unknown.
        if (parsed.flags_.count(key) || parsed.values_.count(key))
            throw UsageError(formatMessage(QStringLiteral("%1: %2 given twice"), name, text(option->name)));
        if (option->isFlag()) {
            // A flag written as "--left=1" is refused instead of its value being ignored.
            if (equals > 0)
                throw UsageError(QStringLiteral("%1: %2 takes no value").arg(name, optionName));
            parsed.flags_[key] = true;
            continue;
        }
        QString value;
        if (equals > 0) {
            value = word.mid(equals + 1);
        } else {
            // A valued option as the last word has nothing to take.
            if (i + 1 >= args.size())
                throw UsageError(
                    QStringLiteral("%1: %2 needs a value (%2 %3)").arg(name, optionName, text(option->value)));
            // The next word is consumed as the value whatever it looks like, so "--title --left"
            // sets the title to "--left".
            value = args[++i];
        }
        // A second member of the same exclusive group is rejected. The lambda builds the member
        // list only when the error is thrown.
        if (!option->group.empty()) {
            for (const Option& other : command.options)
                if (&other != option && other.group == option->group && parsed.values_.count(std::string(other.name)))
                    throw UsageError(QStringLiteral("%1: give only one of %2").arg(name, [&] {
                        QStringList members;
                        for (const Option& o : command.options)
                            if (o.group == option->group)
                                members << text(o.name);
                        return members.join(QStringLiteral(", "));
                    }()));
        }
        // The number is range-checked at parse time, and the raw text is still stored below, so
        // both value() and number() answer for it.
        if (option->isNumber())
            parsed.numbers_[key] = readNumber(value, option->min, option->max, option->name);
        parsed.values_[key] = value;
    }

    // Required options are checked after every word is read, so their position on the line does
    // not matter.
    for (const Option& option : command.options)
        if (option.required && !parsed.values_.count(std::string(option.name)))
            throw UsageError(QStringLiteral("%1: %2 %3 is missing; usage: fretlore %4")
                                 .arg(name, text(option.name), text(option.value), usageLine(command)));

    // least counts non-optional positionals and most counts all of them. A rest or many positional
    // lifts the upper bound.
    int least = 0;
    int most = 0;
    bool rest = false;
    for (const Positional& p : command.positionals) {
        if (!p.optional)
            ++least;
        ++most;
        rest = rest || p.rest || p.many;
    }
    if (words.size() < least || (!rest && words.size() > most)) {
        const QString got =
            words.size() == 1 ? QStringLiteral("1 argument") : QStringLiteral("%1 arguments").arg(words.size());
        // This case is reached only with at least one word, because least is 0 when most is 0, so
        // words.front() exists.
        if (most == 0)
            throw UsageError(QStringLiteral("%1 takes no arguments (got %2 %3)").arg(name, got, quoted(words.front())));
        throw UsageError(QStringLiteral("%1: expected %2 (got %3); usage: fretlore %4")
                             .arg(name, positionalUsage(command), got, usageLine(command)));
    }
    // With positionals A and B where B is rest, the words "x y z" give most = 2 and become ["x",
    // "y z"]. A many positional keeps every word apart instead.
    const bool many = !command.positionals.empty() && command.positionals.back().many;
    if (rest && !many && words.size() > most) {
        // The last positional takes the remaining words, as an unquoted string arrives in pieces.
        const QStringList tail = words.mid(most - 1);
        words = words.mid(0, most - 1);
        words << tail.join(QLatin1Char(' '));
    }
    parsed.positionals_ = words;
    return parsed;
}

// Newlines become blanks so the error stays on one line. The flush makes the message appear before
// the caller exits with the returned status.
int fail(QTextStream& err, const QString& message, int status)
{
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    err << "fretlore: " << line << "\n";
    err.flush();
    return status;
}

// Escaping happens before the length check, so an escape is never cut in half. The ellipsis is
// added only when characters remain after 60 have been written: 61 plain characters give the first
// 60 plus "…", and exactly 60 give no ellipsis.
QString quoted(const QString& argument)
{
    QString escaped;
    for (const QChar c : argument) {
        if (escaped.size() >= kQuotedLength) {
            escaped += QChar(0x2026);
            break;
        }
        switch (c.unicode()) {
        case '\n':
            escaped += QStringLiteral("\\n");
            break;
        case '\r':
            escaped += QStringLiteral("\\r");
            break;
        case '\t':
            escaped += QStringLiteral("\\t");
            break;
        case '"':
            escaped += QStringLiteral("\\\"");
            break;
        case '\\':
            escaped += QStringLiteral("\\\\");
            break;
        default:
            // Other control characters become "\x" and two lowercase hex digits, so 0x1b prints as
            // "\x1b".
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Only plain digits pass, so "-1", "+3" and " 4" are rejected. At most 18 digits keeps toLongLong
// within long long, whose limit has 19 digits. The -1 for non-digits is never returned, because
// the same condition throws.
long long readNumber(const QString& text, long long min, long long max, std::string_view what)
{
    const bool digits = !text.isEmpty() && text.size() <= 18 &&
                        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const long long value = digits ? text.toLongLong() : -1;
    if (!digits || value < min || value > max)
        throw UsageError(
            formatMessage(QStringLiteral("%1 takes a whole number %2 to %3, not %4"), what, min, max, quoted(text)));
    return value;
}

} // namespace fretlore::cli
