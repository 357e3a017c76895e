/*
 * Tests the generic argument reader against one declared Command, sample, and then against every
 * command dispatch knows. readArguments turns the words into Arguments, read back by option or
 * positional name, or throws a UsageError whose text names the fault. usageLine and writeHelp
 * build their text from the same declaration, and quoted escapes and shortens user input for error
 * lines. The last tests run whole commands to check that --opt=value and --opt value give the same
 * output, and that each command's help begins with its usage line.
 */
#include "app/cli.h"
#include "app/commands/command.h"

#include "command_run.h"

#include <gtest/gtest.h>

namespace fretlore::cli {
namespace {

const Command& sample()
{
    // The expectations below show what the initializers mean: --count is bounded 1 to 9, and
    // --voicing and --notes share the group content, so only one may be given. -o's last field
    // makes it required, as the missing -o case and the bare -o in the usage line show, while
    // ROOT's true makes it optional.
    static const Command command{
        .name = "sample",
        .summary = "A command to read.",
        .positionals = {{"NAME"}, {"ROOT", true}},
        .options = {{"--flag", "", "a flag"},
                    {"--count", "N", "a number 1 to 9", 1, 9},
                    {"--voicing", "LINE", "a voicing", 0, -1, "content"},
                    {"--notes", "LIST", "notes", 0, -1, "content"},
                    {"-o", "FILE", "the output", 0, -1, {}, true}},
    };
    return command;
}

TEST(CommandReader, ReadsBothValueFormsFlagsAndTheEndOfOptions)
{
    // Options and positionals may come in any order, so x still lands in NAME between options.
    const Arguments a = readArguments(sample(), {"--count=3", "x", "--flag", "-o", "out.png", "--", "--notes"});
    EXPECT_EQ(a.number("--count"), 3);
    EXPECT_TRUE(a.flag("--flag"));
    EXPECT_EQ(a.value("-o"), QStringLiteral("out.png"));
    EXPECT_EQ(a.positional("NAME"), QStringLiteral("x"));
    EXPECT_EQ(a.positional("ROOT"), QStringLiteral("--notes")) << "after --, words are positional";
    // Leaving out the optional ROOT gives an empty optional rather than an error.
    EXPECT_FALSE(readArguments(sample(), {"x", "-o", "f"}).positional("ROOT").has_value());
    // A value may begin with a dash; a word such as "-2" is not an option.
    EXPECT_EQ(readArguments(sample(), {"-o", "f", "--voicing", "-1", "-2"}).value("--voicing"), QStringLiteral("-1"));
}

TEST(CommandReader, RefusesBadCommandLinesWithOneMessage)
{
    struct Case {
        QStringList args;
        const char* says;
    };
    // Number checks are strict: a plus sign, a leading space, a decimal point and a 23-digit value
    // are all refused, and each message quotes the word as typed.
    const Case cases[] = {
        {{"x"}, "-o FILE is missing"},
        {{"-o", "f"}, "expected NAME [ROOT]"},
        {{"x", "y", "z", "-o", "f"}, "expected NAME [ROOT] (got 3 arguments)"},
        {{"x", "-o", "f", "--bogus"}, "unknown option \"--bogus\""},
        {{"x", "-o", "f", "--flag=1"}, "--flag takes no value"},
        {{"x", "-o"}, "-o needs a value"},
        {{"x", "-o", "f", "--count", "10"}, "--count takes a whole number 1 to 9, not \"10\""},
        {{"x", "-o", "f", "--count", "+1"}, "not \"+1\""},
        {{"x", "-o", "f", "--count", " 1"}, "not \" 1\""},
        {{"x", "-o", "f", "--count", "1.5"}, "not \"1.5\""},
        {{"x", "-o", "f", "--count", "99999999999999999999999"}, "not \"99999999999999999999999\""},
        {{"x", "-o", "f", "--voicing", "1", "--notes", "C"}, "give only one of --voicing, --notes"},
    };
    for (const Case& c : cases) {
        try {
            // Only UsageError is caught, so the next line runs only when a case is accepted, and
            // any other exception escapes and fails the test.
            readArguments(sample(), c.args);
            ADD_FAILURE() << "accepted: " << c.args.join(' ').toStdString();
        } catch (const UsageError& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(QString::fromUtf8(c.says)))
                << e.what() << " / wanted: " << c.says;
        }
    }
}

TEST(CommandReader, HelpAndUsageComeFromTheDeclaration)
{
    // Optional items are bracketed, the exclusive pair shares one bracket joined by |, and the
    // required -o stays bare, all in declaration order.
    EXPECT_EQ(usageLine(sample()), "sample NAME [ROOT] [--flag] [--count N] [--voicing LINE | --notes LIST] -o FILE");
    QString help;
    QTextStream out(&help);
    writeHelp(sample(), out);
    out.flush();
    EXPECT_TRUE(help.startsWith("usage: fretlore sample NAME [ROOT]")) << help.toStdString();
    EXPECT_TRUE(help.contains("--count N")) << help.toStdString();
    EXPECT_TRUE(help.contains("a number 1 to 9")) << help.toStdString();
    // wantsHelp finds -h among the words, but not a --help that follows --, where it would be a
    // positional.
    EXPECT_TRUE(wantsHelp({"x", "-h"}));
    EXPECT_FALSE(wantsHelp({"--", "--help"}));
}

TEST(CommandReader, ErrorLinesQuoteArgumentsEscapedAndShort)
{
    // Quotes and newlines are backslash-escaped so the message stays on one line. A
    // 100,000-character argument is cut to at most 64 characters, ending in an ellipsis before the
    // closing quote.
    EXPECT_EQ(quoted("a\"b\nc"), "\"a\\\"b\\nc\"");
    const QString longArgument(100000, QLatin1Char('z'));
    const QString q = quoted(longArgument);
    EXPECT_LE(q.size(), 64);
    EXPECT_TRUE(q.endsWith(QStringLiteral("\u2026\"")));

    // The newline and the long text sit in the root, so the spell command's own error line must
    // stay one line and under 300 bytes.
    const auto r = test_support::runCommand(dispatch, {"spell", "1,3,5", QStringLiteral("H\n") + longArgument});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_LT(r.err.size(), 300);
}

TEST(CommandReader, EveryCommandTakesBothValueFormsAndDescribesItself)
{
    const auto equals = test_support::runCommand(dispatch, {"play", "--volume=50", "--events", "C4"});
    const auto spaced = test_support::runCommand(dispatch, {"play", "--volume", "50", "--events", "C4"});
    EXPECT_EQ(equals.status, 0) << equals.err.toStdString();
    EXPECT_EQ(equals.out, spaced.out);
    const auto voicings = test_support::runCommand(dispatch, {"voicings", "--fretboard=8", "Tmaj", "C"});
    EXPECT_EQ(voicings.status, 0) << voicings.err.toStdString();
    EXPECT_EQ(voicings.out, test_support::runCommand(dispatch, {"voicings", "Tmaj", "C", "--fretboard", "8"}).out);

    // Every declared command must answer --help with status 0, and the top-level help must list
    // each name indented by two spaces.
    for (const Command& command : commands()) {
        const QString name = toQString(command.name);
        const auto help = test_support::runCommand(dispatch, {name, "--help"});
        EXPECT_EQ(help.status, 0) << command.name;
        EXPECT_TRUE(help.out.startsWith("usage: fretlore " + usageLine(command) + "\n")) << help.out.toStdString();
        EXPECT_TRUE(test_support::runCommand(dispatch, {"--help"}).out.contains("  " + name)) << command.name;
    }
}

} // namespace
} // namespace fretlore::cli
