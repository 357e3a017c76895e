// `fretlore quiz position` answered as a player who reads the position from `fretlore positions`.

#include "app/commands/quiz_command.h"

#include "command_run.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sstream>

namespace fretlore {
namespace {

QString quiz(const QStringList& args, const std::string& input)
{
    std::istringstream in(input);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = cli::runQuiz(cli::readArguments(cli::quizCommand(), QStringList{"position"} + args), in,
                                    outStream, errStream);
    outStream.flush();
    EXPECT_EQ(status, 0) << err.toStdString();
    return out;
}

// The answer lines of the question that opens `asked`, from the positions command.
std::string answerFor(const QString& asked)
{
    const auto m = QRegularExpression(QStringLiteral(
                                          R"(^\d+\. (\S+) (.+), (3 notes per string|2 notes per string|CAGED), position (\d+) \()"))
                       .match(asked);
    EXPECT_TRUE(m.hasMatch()) << asked.toStdString();
    const QString system = m.captured(3) == QLatin1String("CAGED")                ? QStringLiteral("caged")
                           : m.captured(3) == QLatin1String("3 notes per string") ? QStringLiteral("3nps")
                                                                                  : QStringLiteral("2nps");
    const auto run = test_support::runCommand(
        test_support::named("positions"),
        {m.captured(2), m.captured(1), "--system", system, "--position", m.captured(4)});
    std::string answers;
    for (const QString& line : run.out.split(QLatin1Char('\n'))) {
        const auto s = QRegularExpression(QStringLiteral(R"(^string \d+: ([\d ]+?)  fingers)")).match(line);
        if (s.hasMatch())
            answers += s.captured(1).toStdString() + "\n";
    }
    return answers;
}

TEST(PositionQuiz, RightAndWrongAnswersAndTheScore)
{
    const QStringList seeded{"--seed", "11", "--questions", "2"};
    const QString first = quiz(seeded, "");
    EXPECT_TRUE(first.endsWith("score 0/0\n")) << first.toStdString();
    const std::string right = answerFor(first);
    ASSERT_FALSE(right.empty());

    // Right, then the second question answered wrong on its first string and right on no other.
    const QString twice = quiz(seeded, right + "0 0 0\n\n\n\n\n\n\n");
    const QStringList lines = twice.split(QLatin1Char('\n'));
    EXPECT_TRUE(twice.contains(QStringLiteral("\nright\n"))) << twice.toStdString();
    EXPECT_TRUE(twice.contains(QStringLiteral("\nwrong: string "))) << twice.toStdString();
    EXPECT_TRUE(twice.endsWith("score 1/2\n")) << twice.toStdString();
    // The same seed asks the same first question.
    EXPECT_EQ(lines.front(), first.split(QLatin1Char('\n')).front());
}

TEST(PositionQuiz, FretsAreReadStrictly)
{
    const QStringList seeded{"--seed", "11", "--questions", "1"};
    const std::string right = answerFor(quiz(seeded, ""));
    // The right frets with a stray character on the first line are wrong.
    std::string spoilt = right;
    spoilt.insert(spoilt.find('\n'), "x");
    EXPECT_TRUE(quiz(seeded, spoilt).endsWith("score 0/1\n"));
    // Extra blanks are fine.
    std::string spaced;
    for (const char c : right)
        spaced += c == ' ' ? std::string("  ") : std::string(1, c);
    EXPECT_TRUE(quiz(seeded, " " + spaced).endsWith("score 1/1\n"));
}

} // namespace
} // namespace fretlore
