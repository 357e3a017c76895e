/*
 * Implements the four pitch commands (spell, key, steps, octaves) and lists them in pitchCommands,
 * which pairs each name with its positionals, options, help text and run function. Each run
 * function reads its arguments through the shared readers and hands the note work to the music and
 * fretboard code. It then writes one or two lines, or one row per string slot, to the output
 * stream. Slips in the input are reported by throwing UsageError, and the error stream is never
 * written here.
 */
#include "app/commands/pitch_commands.h"

#include "app/commands/readers.h"
#include "fretboard/model.h"
#include "music/note_input.h"
#include "music/pitch.h"

#include <QRegularExpression>

#include <algorithm>

namespace fretlore::cli {

namespace {

// A degree as formulas write it: accidentals, then a number 1 to 14 ("b3", "#11", "13").
bool looksLikeDegree(const QString& token)
{
    // "digits" counts the leading accidentals, so the number starts at that index: "#11" gives 1
    // accidental and the number "11"; "bb5" gives 2 and "5".
    qsizetype digits = 0;
    while (digits < token.size() && (token[digits] == u'b' || token[digits] == u'#'))
        ++digits;
    const QString number = token.mid(digits);
    bool ok = false;
    // toInt alone would also take a sign, so the digit-only test refuses "+5", the first-character
    // test refuses "05", and the range keeps 1 to 14.
    const int value = number.toInt(&ok);
    return ok && !number.isEmpty() && number[0] != u'0' &&
           std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }) && value >= 1 &&
           value <= 14;
}

int runSpell(const Arguments& args, QTextStream& out, QTextStream&)
{
    const QString formula = *args.positional("FORMULA");
    // Degrees that the spelling table lacks (b1, ##5) are skipped; a token that is no degree at all
    // is a slip, and so is a formula with nothing to spell.
    const QStringList tokens = formula.split(QRegularExpression(QStringLiteral("[ (),]")), Qt::SkipEmptyParts);
    // Every token is checked before anything is spelled, so one bad token rejects the whole
    // formula; the split on spaces, parentheses and commas turns "1,3,(5),b7" into 1, 3, 5, b7.
    for (const QString& token : tokens)
        if (!looksLikeDegree(token))
            throw UsageError(QStringLiteral("bad formula %1: %2 is no degree (degrees such as 1, b3, #4, 5, b7, 9, "
                                            "#11, 13, comma-separated, optional ones in parentheses)")
                                 .arg(quoted(formula), quoted(token)));
    const NoteNaming naming = readNaming(args);
    // Program naming reads the root in the program's own form and spells the formula; any other
    // naming reads the root in that naming and names the notes in it.
    const TextList notes = naming == NoteNaming::Program
                               ? spellFormula(toStdString(formula), readRootArgument(*args.positional("ROOT")))
                               : nameFormula(toStdString(formula), readRootNote(*args.positional("ROOT"), naming), naming);
    // An empty list comes from a formula with no tokens, such as "()", or from tokens that all
    // passed looksLikeDegree but were skipped by the spelling table.
    if (notes.empty())
        throw UsageError(QStringLiteral("bad formula %1: no degree to spell (degrees such as 1, b3, #4, 5, b7, 9, "
                                        "#11, 13, comma-separated)")
                             .arg(quoted(formula)));
    out << toQString(join(notes)) << "\n";
    return kSuccess;
}

int runKey(const Arguments& args, QTextStream& out, QTextStream&)
{
    const NoteNaming naming = readNaming(args);
    const std::string notes = noteListText(readNoteListArgument(*args.positional("NOTES"), naming));
    const std::string root = readRootArgument(*args.positional("ROOT"), naming);
    out << toQString(intervalKey(notes, root)) << "\n";
    return kSuccess;
}

int runSteps(const Arguments& args, QTextStream& out, QTextStream&)
{
    const NoteNaming naming = readNaming(args);
    const std::string notes = noteListText(readNoteListArgument(*args.positional("NOTES"), naming));
    const std::string root = readRootArgument(*args.positional("ROOT"), naming);
    const std::string steps = successiveHalfSteps(notes, root);
    // Two lines: the half-step string as computed, then the same steps turned into degrees.
    out << toQString(steps) << "\n" << toQString(halfStepsToDegrees(steps)) << "\n";
    return kSuccess;
}

int runOctaves(const Arguments& args, QTextStream& out, QTextStream&)
{
    // Without --fretboard (which this command does not take) the neck is a six-string guitar in
    // standard tuning; every slot the tuning names is printed, the seventh too.
    const Neck neck = readNeckArguments(args);
    const Tuning& tuning = neck.tuning();
    const FretboardModel model = neck.model();
    // Slots run from 1 to kSlotCount whatever the tuning, so the output always has kSlotCount
    // rows; a slot with no string gets kOctaveFrets dashes, one per fret column.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        QString row;
        if (!tuning.hasString(slot))
            row = QString(kOctaveFrets, QLatin1Char('-'));
        else
            for (int fret = 0; fret < kOctaveFrets; ++fret)
                row += QString::number(model.octaveAt(slot, fret));
        out << row << "\n";
    }
    return kSuccess;
}

// Only octaves uses this option, so its --tuning entry is declared here beside the command.
constexpr Option kTuningOption{"--tuning", "T", kTuningHelp};

} // namespace

std::vector<Command> pitchCommands()
{
    return {
        {.name = "spell",
         .summary = "The formula spelled on the root, notes joined with \",\".",
         .positionals = {{"FORMULA"}, {"ROOT"}},
         .options = {kNamesOption},
         .description = "FORMULA is a comma-separated list of degrees such as 1,3,(5),b7.",
         .run = runSpell},
        {.name = "key",
         .summary = "The interval key of the note list above the root, e.g. 1,5,8,",
         .positionals = {{"NOTES"}, {"ROOT"}},
         .options = {kNamesOption},
         .run = runKey},
        {.name = "steps",
         .summary = "The successive half-steps of the notes above the root, then those steps as degrees.",
         .positionals = {{"NOTES"}, {"ROOT"}},
         .options = {kNamesOption},
         .run = runSteps},
        {.name = "octaves",
         .summary = "The octave of frets 0 to 24 on each string slot, slot 1 first.",
         .options = {kTuningOption, kCapoOption, kNamesOption},
         .run = runOctaves},
    };
}

} // namespace fretlore::cli
