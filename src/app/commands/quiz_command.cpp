/*
 * Runs quiz drills on the terminal. Questions go to the output stream and answers are read one
 * line at a time from an input stream; each answer gets "right" or "wrong: ..." before the next
 * question, and a score line ends the run. The position drill has its own loop around
 * PositionDrill, asking for one line of frets per string. The other drills go through a practice
 * Session, which picks the questions, takes each answer through answerNote, answerFret,
 * answerChoice or timeUp, and keeps the score. After each prompt the output is flushed down to
 * stdout, so the question is visible before the read blocks, and the end of input ends either loop
 * with the score so far.
 */
#include "app/commands/quiz_command.h"

#include "app/commands/readers.h"
#include "fretboard/types.h"
#include "music/chord_names.h"
#include "music/note_input.h"
#include "positions/position_drill.h"
#include "practice/session.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <tuple>
#include <limits>
#include <random>
#include <string>

namespace fretlore::cli {

namespace {

using namespace practice;

constexpr int kDefaultQuestions = 10;
// The upper bound of --questions in the command's option list.
constexpr int kMostQuestions = 10000;

// "A-B", frets 0 to 24 with A <= B.
std::pair<int, int> readFretRange(const QString& text)
{
    // Any slip, whether a wrong part count, a number outside 0 to kHighestDrillFret or a reversed
    // pair such as "12-0", throws the same message built by the bad lambda.
    const QStringList parts = text.split(QLatin1Char('-'));
    const auto bad = [&text] {
        return UsageError(QStringLiteral("bad fret range %1 (--frets A-B, frets 0 to 24 with A no higher than B, "
                                         "e.g. 0-12)")
                              .arg(quoted(text)));
    };
    if (parts.size() != 2)
        throw bad();
    int frets[2] = {};
    for (int i = 0; i < 2; ++i) {
        try {
            // Only the drill's overall fret limit is checked here; runQuiz then checks the high
            // end against the chosen fretboard.
            frets[i] = static_cast<int>(readNumber(parts[i], 0, kHighestDrillFret, "--frets"));
        } catch (const UsageError&) {
            throw bad();
        }
    }
    if (frets[0] > frets[1])
        throw bad();
    return {frets[0], frets[1]};
}

// The level words are matched exactly and case-sensitively.
ChordLevel readLevel(const QString& text)
{
    if (text == QLatin1String("triads"))
        return ChordLevel::Triads;
    if (text == QLatin1String("sevenths"))
        return ChordLevel::Sevenths;
    if (text == QLatin1String("all"))
        return ChordLevel::All;
    throw UsageError(QStringLiteral("bad level %1 (triads, sevenths or all)").arg(quoted(text)));
}

// An answer is a word or two; a line past this is no answer.
constexpr std::size_t kLongestAnswer = 1024;
// What is skipped of a line past kLongestAnswer before the next answer is read: an input without line
// breaks (a device, a binary file) is worth one wrong answer a question, not a read without end.
constexpr std::size_t kLongestSkip = 1024 * 1024;

// The next line of the input, at most kLongestAnswer bytes; a longer line is read as an empty answer
// (which every drill counts as wrong). False at the end of the input.
bool readAnswer(std::istream& in, std::string& line)
{
    // The line is read one character at a time instead of with getline, so the string never grows
    // past kLongestAnswer. False comes only when the very first read hits the end, so a last line
    // without a line break still counts as an answer.
    line.clear();
    std::istream::int_type c = in.get();
    if (c == std::istream::traits_type::eof())
        return false;
    std::size_t read = 0;
    while (c != std::istream::traits_type::eof() && c != '\n') {
        // Worked case: on the 1025th character read becomes 1025, the line is cleared and the rest
        // is skipped up to a line break, the end, or kLongestSkip characters; the caller then sees
        // an empty answer. After a full skip, whatever follows is read as the next answer.
        if (++read > kLongestAnswer) {
            line.clear();
            for (std::size_t skipped = 0; skipped < kLongestSkip; ++skipped) {
                c = in.get();
                if (c == std::istream::traits_type::eof() || c == '\n')
                    break;
            }
            return true;
        }
        line += static_cast<char>(c);
        c = in.get();
    }
    return true;
}

// Decodes the bytes as UTF-8 and trims surrounding whitespace, which also drops the carriage
// return of a CRLF line.
QString trimmedLine(const std::string& line) { return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).trimmed(); }

// The number of a choice (1..count) or a choice's text; -1 for anything else.
int readChoice(const QString& answer, const std::vector<std::string>& choices,
               const std::function<bool(const QString&, const std::string&)>& sameName)
{
    // A number is a 1-based index, so "2" picks choices[1] and "0" or "5" of four choices gives -1
    // without trying names. "+2" is not taken as a number and goes on to name matching.
    bool number = false;
    const int n = answer.toInt(&number);
    if (number && !answer.startsWith(QLatin1Char('+')))
        return n >= 1 && n <= static_cast<int>(choices.size()) ? n - 1 : -1;
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (sameName(answer, choices[i]))
            return static_cast<int>(i);
    return -1;
}

// A chord name typed with its root letter first ("C#m7", "Bbmaj") is the program's "#Cm7", "bBmaj".
bool sameChordName(const QString& answer, const std::string& choice)
{
    // "C#m7" becomes "#Cm7" and "Bbmaj" becomes "bBmaj"; the comparison after the swap is exact
    // and case-sensitive.
    QString typed = answer;
    if (typed.size() >= 2 && QStringLiteral("ABCDEFG").contains(typed[0]) &&
        (typed[1] == QLatin1Char('#') || typed[1] == QLatin1Char('b'))) {
        const QChar letter = typed[0];
        typed[0] = typed[1];
        typed[1] = letter;
    }
    return typed == QString::fromStdString(choice);
}

bool sameIntervalName(const QString& answer, const std::string& choice)
{
    // simplified() collapses inner spaces, and the answer is turned into semitones and back into
    // the canonical name, so any form readIntervalName accepts matches that choice.
    const auto semitones = readIntervalName(answer.simplified().toStdString());
    return semitones && intervalName(*semitones) == choice;
}

// The choices as the player reads them: chord names with their root in the naming.
std::vector<std::string> shownChoices(const Question& question, NoteNaming naming)
{
    // Only chord-name choices are rewritten; interval names are shown as the drill gives them.
    std::vector<std::string> shown = question.choices;
    if (question.drill == Drill::NameChord)
        for (std::string& choice : shown)
            choice = chordNameIn(choice, naming);
    return shown;
}

void printChoices(const std::vector<std::string>& choices, QTextStream& out)
{
    // Numbered from 1, the same numbering readChoice expects.
    for (std::size_t i = 0; i < choices.size(); ++i)
        out << "  " << (i + 1) << ") " << QString::fromStdString(choices[i]) << "\n";
}


// "quiz position": a named position, then one line of frets per string, lowest string first.
int runPositionQuiz(const Arguments& args, std::istream& in, QTextStream& out)
{
    // The position drill has no fret range or chord level, so these options are refused instead of
    // being ignored.
    if (args.value("--frets") || args.value("--level"))
        throw UsageError(QStringLiteral("--frets and --level do not go with the position drill"));
    const Neck neck = readNeckArguments(args);
    const int questions = static_cast<int>(args.number("--questions").value_or(kDefaultQuestions));
    // A given seed repeats a run; without one, each run draws a seed from std::random_device.
    const std::uint32_t seed = args.number("--seed") ? static_cast<std::uint32_t>(*args.number("--seed"))
                                                     : std::random_device{}();
    std::optional<PositionDrill> drill;
    // The drill's invalid_argument, whether from construction or from next(), is reported as a
    // usage error carrying its message.
    try {
        drill.emplace(neck, seed);
    } catch (const std::invalid_argument& e) {
        throw UsageError(QStringLiteral("quiz position: %1").arg(QString::fromUtf8(e.what())));
    }
    // Flushes the QTextStream and then C's stdout, so the prompt is written before the read waits.
    const auto send = [&out] {
        out.flush();
        std::fflush(stdout);
    };
    int asked = 0;
    int right = 0;
    bool ended = false;
    // With --questions 0 the loop has no count limit and runs until the input ends.
    while (!ended && (questions == 0 || asked < questions)) {
        PositionQuestion q;
        try {
            q = drill->next();
        } catch (const std::invalid_argument& e) {
            throw UsageError(QStringLiteral("quiz position: %1").arg(QString::fromUtf8(e.what())));
        }
        out << q.number << ". " << toQString(q.text()) << ": the frets of each string, lowest string first\n";
        bool allRight = true;
        QStringList expected;
        // Every string of the position is asked even after a wrong one, and the question is right
        // only if all strings are right. A line readFretList cannot read counts as wrong for that
        // string.
        for (const auto& string : q.position.strings) {
            QStringList frets;
            for (const auto& note : string.notes)
                frets << QString::number(note.fret);
            const QString name = QStringLiteral("string %1").arg(stringNumber(neck, string.slot));
            expected << name + QStringLiteral(": ") + frets.join(QLatin1Char(' '));
            out << name << "?\n";
            send();
            std::string line;
            // If input ends partway through a question, the run stops without counting that
            // question as asked.
            if (!std::getline(in, line)) {
                ended = true;
                break;
            }
            const auto given = readFretList(line);
            allRight = allRight && given && q.stringRight(string.slot, *given);
        }
        if (ended)
            break;
        ++asked;
        if (allRight)
            ++right;
        // A wrong answer shows the expected frets of every string, joined with "; ".
        out << (allRight ? QStringLiteral("right") : QStringLiteral("wrong: ") + expected.join(QStringLiteral("; ")))
            << "\n";
        send();
    }
    out << "score " << right << '/' << asked << "\n";
    send();
    return kSuccess;
}

} // namespace

int runQuiz(const Arguments& args, std::istream& in, QTextStream& out, QTextStream&)
{
    // "position" is caught before drillFromWord because that drill has its own loop; the word for
    // Drill::PlayPosition is then refused.
    const QString word = *args.positional("DRILL");
    if (word == QLatin1String("position"))
        return runPositionQuiz(args, in, out);
    const auto drill = drillFromWord(word.toStdString());
    // On the terminal a position is answered string by string: that drill is "position".
    if (!drill || *drill == Drill::PlayPosition)
        throw UsageError(QStringLiteral("unknown drill %1 (name-note, find-note, name-chord, interval or position)")
                             .arg(quoted(word)));
    const Neck neck = readNeckArguments(args);
    const int board = neck.fretboardType();
    const FretboardTypeInfo& info = neck.board();

    DrillSettings settings;
    settings.spelling = NoteSpelling::Sharps;
    settings.questions = static_cast<int>(args.number("--questions").value_or(kDefaultQuestions));
    if (const auto frets = args.value("--frets")) {
        // readFretRange allows up to kHighestDrillFret, and the board narrows that further. For
        // example, on a board with 21 frets, "0-24" is refused here.
        std::tie(settings.lowFret, settings.highFret) = readFretRange(*frets);
        if (settings.highFret > info.fretCount)
            throw UsageError(formatMessage(QStringLiteral("--frets %1: fretboard %2 has frets 0 to %3"), *frets, board,
                                           info.fretCount));
    }
    // Behind a capo nothing is played (the neck leaves those frets out of the drill).
    if (neck.firstPlayableFret() > settings.highFret)
        throw UsageError(formatMessage(QStringLiteral("--capo %1 lies above the frets in play (%2 to %3)"),
                                       neck.capo(), settings.lowFret, settings.highFret));
    if (const auto level = args.value("--level"))
        settings.chordLevel = readLevel(*level);
    const std::uint32_t seed = args.number("--seed") ? static_cast<std::uint32_t>(*args.number("--seed"))
                                                     : std::random_device{}();

    const NoteNaming naming = readNaming(args);
    // The statistics are fresh each run and never stored, so only this run's misses weigh on the
    // choice of questions.
    Statistics statistics; // of this run only: it weights the run toward its own misses
    Session session(*drill, settings, neck, seed, statistics);
    // Turns a slot into a 1-based string number, so the board's firstSlot is string 1.
    const auto stringNumber = [&info](int slot) { return slot - info.firstSlot + 1; };
    const auto send = [&out] {
        out.flush();
        std::fflush(stdout);
    };

    // The loop ends when Session::next returns nothing or the input ends. NoQuestions, thrown when
    // the settings leave nothing to ask, becomes a usage error naming the drill.
    while (true) {
        std::optional<Question> asked;
        try {
            asked = session.next();
        } catch (const NoQuestions& e) {
            throw UsageError(QStringLiteral("quiz %1: %2").arg(word, QString::fromUtf8(e.what())));
        }
        if (!asked)
            break;
        const Question& q = *asked;
        switch (q.drill) {
        case Drill::NameNote:
            out << q.number << ". string " << stringNumber(q.positions.front().slot) << ", fret "
                << q.positions.front().fret << "?\n";
            break;
        case Drill::FindNote:
            out << q.number << ". find " << toQString(writeNote(q.note, naming)) << " on string " << stringNumber(q.slot)
                << ": which fret?\n";
            break;
        case Drill::NameChord: {
            QStringList frets;
            // Slots run from lastSlot down to firstSlot so the lowest string comes first, and a
            // string the voicing leaves out shows as "x".
            for (int slot = info.lastSlot; slot >= info.firstSlot; --slot) {
                const auto fret = q.voicing.fret(slot);
                frets << (fret ? QString::number(*fret) : QStringLiteral("x"));
            }
            out << q.number << ". which chord is " << frets.join(QLatin1Char(' ')) << " (lowest string first)?\n";
            printChoices(shownChoices(q, naming), out);
            break;
        }
        case Drill::Interval:
            out << q.number << ". which interval from string " << stringNumber(q.positions[0].slot) << ", fret "
                << q.positions[0].fret << " up to string " << stringNumber(q.positions[1].slot) << ", fret "
                << q.positions[1].fret << "?\n";
            printChoices(shownChoices(q, naming), out);
            break;
        case Drill::PlayPosition:
            break; // refused above
        }
        send();

        std::string line;
        // At the end of input the loop stops without an answer to the question just printed.
        if (!readAnswer(in, line))
            break;
        const QString answer = trimmedLine(line);
        bool right = false;
        QString expected;
        switch (q.drill) {
        case Drill::NameNote: {
            // An answer that is not a note goes to timeUp, which the drill counts as wrong.
            const auto note = readPlayerNote(answer.toStdString(), naming);
            expected = toQString(writeNote(q.note, naming));
            // An answer that is no note counts as wrong, as no answer in time does.
            if (note)
                right = session.answerNote(*note, 0);
            else
                session.timeUp(0);
            break;
        }
        case Drill::FindNote: {
            // The expected text lists every fret on the asked string where the note lies, such as
            // "0, 12".
            QStringList frets;
            for (const Position& p : q.positions)
                if (p.slot == q.slot)
                    frets << QString::number(p.fret);
            expected = frets.join(QStringLiteral(", "));
            bool number = false;
            const int fret = answer.toInt(&number);
            // A fret counts as an answer only if it is a plain number from 0 to kHighestDrillFret;
            // anything else, "+3" included, goes to timeUp.
            if (number && fret >= 0 && fret <= kHighestDrillFret && !answer.startsWith(QLatin1Char('+')))
                right = session.answerFret(fret, 0);
            else
                session.timeUp(0);
            break;
        }
        case Drill::NameChord:
        case Drill::Interval: {
            const std::vector<std::string> shown = shownChoices(q, naming);
            // The expected answer is shown in the player's naming, read from the renamed choices.
            expected = QString::fromStdString(shown[static_cast<std::size_t>(q.rightChoice)]);
            // A German or solfege chord name is read only as written ("B7" is B flat there).
            const bool ownNames =
                q.drill == Drill::NameChord && (naming == NoteNaming::German || naming == NoteNaming::Solfege);
            // Matching takes two passes. The first checks the program-form choices with the
            // drill's own matcher; German and solfege chord names skip it, since there "B7" means
            // B flat. Then, unless the naming is Program, the answer is matched exactly against
            // the choices as shown.
            int choice = ownNames ? -1
                                  : readChoice(answer, q.choices,
                                               q.drill == Drill::NameChord ? sameChordName : sameIntervalName);
            if (choice < 0 && naming != NoteNaming::Program)
                choice = readChoice(answer, shown, [](const QString& typed, const std::string& name) {
                    return typed == QString::fromStdString(name);
                });
            // An answer that matches no choice goes to timeUp and counts as wrong.
            if (choice >= 0)
                right = session.answerChoice(choice, 0);
            else
                session.timeUp(0);
            break;
        }
        case Drill::PlayPosition:
            break; // refused above
        }
        out << (right ? QStringLiteral("right") : QStringLiteral("wrong: ") + expected) << "\n";
        send();
    }
    // The last line is the session's score text.
    out << QString::fromStdString(session.score().text()) << "\n";
    send();
    return kSuccess;
}

// The run function binds std::cin to runQuiz's input parameter, so runQuiz itself can be driven
// from any stream.
Command quizCommand()
{
    return {
        .name = "quiz",
        .summary = "A drill on the terminal: questions on standard output, answers from standard input.",
        .positionals = {{"DRILL"}},
        .options = {{"--seed", "N", "repeat a run: the same seed asks the same questions (default: a new run)", 0,
                     std::numeric_limits<std::uint32_t>::max()},
                    {"--questions", "N", "questions in the run, 0 until input ends (default 10)", 0, kMostQuestions},
                    {"--fretboard", "N", "fretboard type 0 to 8 (default 0)"},
                    {"--tuning", "T", kTuningHelp},
                    kCapoOption,
                    {"--frets", "A-B", "frets in play, 0 to 24 (default 0-12)"},
                    {"--level", "L", "name-chord: triads, sevenths or all (default triads)"},
                    kNamesOption},
        .description =
            "DRILL is one of:\n"
            "  name-note   \"N. string S, fret F?\" (string 1 the highest); answer a note name in any spelling\n"
            "  find-note   \"N. find NOTE on string S: which fret?\"; answer a fret\n"
            "  name-chord  a voicing, lowest string first, and four names; answer by number or name\n"
            "  interval    two places, the second higher, and the twelve intervals; answer by number or name\n"
            "  position    a named scale position (numbered from the root, see 'fretlore positions --help');\n"
            "              answer the frets of each string on its own line, lowest string first: \"3 5 7\"\n"
            "After each answer \"right\" or \"wrong: ANSWER\"; the last line is \"score K/N\". The end of the input\n"
            "ends the run with the score so far. Questions lean toward what the run has missed; the quiz keeps no\n"
            "statistics (the practice window does).",
        .run = [](const Arguments& args, QTextStream& out, QTextStream& err) { return runQuiz(args, std::cin, out, err); },
    };
}

} // namespace fretlore::cli
