/*
 * Turns command-line text into the program's values (a note naming, a root, a note list, a
 * voicing, a fretboard type, a pixel ratio or a whole neck), each returned ready to use or refused
 * with a UsageError whose message lists what is accepted. Tuning text has three forms: "row:N" and
 * "name:NAME" look in the listed tunings after one's own have been loaded, and any other text is
 * read as a tuning string. readRootNote and readRootArgument call each other under the program's
 * naming, so that an unknown note is reported with the program's own list of roots.
 * readNeckArguments builds on the other readers, and the fretboard type it reads picks the default
 * tuning.
 */
#include "app/commands/readers.h"

#include "app/commands/command.h"
#include "app/own_tunings_file.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/note_input.h"
#include "music/own_tunings.h"
#include "music/text.h"
#include "music/tunings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace fretlore::cli {

namespace {

Tuning readTuningArgument(const QString& text, NoteNaming naming)
{
    // The row number is checked against the listed count taken after loading, so "row:N" can reach
    // one's own tunings, which follow the catalogue's rows.
    if (text.startsWith(QLatin1String("row:"))) {
        const QString row = text.mid(4);
        loadOwnTunings();
        try {
            return Tuning::parse(
                listedTuningString(static_cast<int>(readNumber(row, 0, listedTuningCount() - 1, "--tuning row:N"))));
        } catch (const UsageError&) {
            throw UsageError(
                formatMessage(QStringLiteral("bad tuning row %1 (row:N takes a row 0 to %2 of `fretlore tunings`)"),
                              quoted(row), listedTuningCount() - 1));
        }
    }
    if (text.startsWith(QLatin1String("name:"))) {
        const QString name = text.mid(5);
        loadOwnTunings();
        // Only the first listed row of that name is used; a later tuning with the same name can
        // only be reached with row:N.
        if (const auto row = listedRowNamed(name.toStdString()))
            return Tuning::parse(listedTuningString(*row));
        throw UsageError(QStringLiteral("no tuning is named %1 (name:NAME takes a name `fretlore tunings` lists; "
                                        "the first of that name is taken)")
                             .arg(quoted(name)));
    }
    // Any text that is neither row: nor name: is read in the --names naming; an empty optional is
    // the only refusal here, and Tuning::parse then receives the accepted string.
    const auto tuning = readTuningString(text.toStdString(), naming);
    if (!tuning)
        throw UsageError(QStringLiteral("bad tuning %1 (seven comma-separated entries, highest string first, each a "
                                        "note name or x, e.g. E,B,G,D,A,E,x, or row:N of `fretlore tunings`)")
                             .arg(quoted(text)));
    return Tuning::parse(*tuning);
}

} // namespace

namespace {

// What a naming other than the program's accepts, for an error line.
QString namingExamples(NoteNaming naming)
{
    // Every naming without its own case, the program's included, falls to the default letter
    // examples.
    switch (naming) {
    case NoteNaming::German:
        return QStringLiteral("German names such as C, Cis, Es, Fis, B, H");
    case NoteNaming::Solfege:
        return QStringLiteral("Do, Re, Mi, Fa, Sol, La, Si with # or b, such as Fa# or Sib");
    default:
        return QStringLiteral("letters with # or b after or before them, such as F#, Bb, bE or E#");
    }
}

} // namespace

NoteNaming readNaming(const Arguments& args)
{
    // Without --names the program's naming applies; a word noteNamingFromWord does not know throws
    // instead of falling back.
    const auto word = args.value(kNamesOption.name);
    if (!word)
        return NoteNaming::Program;
    const auto naming = noteNamingFromWord(word->toStdString());
    if (!naming)
        throw UsageError(
            QStringLiteral("bad --names %1 (program, letter, key, german or solfege)").arg(quoted(*word)));
    return *naming;
}

Note readRootNote(const QString& text, NoteNaming naming)
{
    // readNote keeps the spelling the text was written in, which a chord spelled by key needs.
    if (const auto note = readNote(text.toStdString(), naming))
        return *note;
    // Under the program's naming, readRootArgument throws with the full list of roots; if it
    // accepts the text, control falls through to the generic unknown-note message.
    if (naming == NoteNaming::Program)
        readRootArgument(text); // throws with the program's own list of names
    throw UsageError(QStringLiteral("unknown note %1 (%2)").arg(quoted(text), namingExamples(naming)));
}

std::string readRootArgument(const QString& text, NoteNaming naming)
{
    // Another naming goes through readRootNote and is then respelled sharp, so a flat written in
    // any naming reaches the caller as its sharp spelling, the form the root buttons use.
    if (naming != NoteNaming::Program)
        return std::string(readRootNote(text, naming).respelled(Spelling::Sharp).name());
    // The program's naming uses readRoot directly and returns its string unchanged.
    const auto root = readRoot(text.toStdString());
    if (!root)
        throw UsageError(QStringLiteral("unknown note %1 (a root is one of C, #C, D, #D, E, F, #F, G, #G, A, #A, B, "
                                        "or the flats bD, bE, bG, bA, bB; C# and Bb are accepted too)")
                             .arg(quoted(text)));
    return *root;
}

NoteList readNoteListArgument(const QString& text, NoteNaming naming)
{
    // An empty list, or an empty entry between commas, is a slip rather than a list.
    const QStringList entries = text.split(QLatin1Char(','));
    // Splitting first catches slips that readNoteList might pass over: "C,,E", "C, " and an empty
    // text (one empty entry) are all refused.
    const bool hasEmpty =
        std::any_of(entries.begin(), entries.end(), [](const QString& entry) { return entry.trimmed().isEmpty(); });
    const auto notes = hasEmpty ? std::nullopt : readNoteList(text.toStdString(), naming);
    // A list read as empty is refused as well, so the caller always gets at least one note.
    if (!notes || notes->empty()) {
        if (naming != NoteNaming::Program)
            throw UsageError(QStringLiteral("bad note list %1 (comma-separated %2)").arg(quoted(text), namingExamples(naming)));
        throw UsageError(
            QStringLiteral("bad note list %1 (comma-separated note names such as bB,D,F or Bb,D,F)").arg(quoted(text)));
    }
    return parseNoteList(*notes);
}

Voicing readVoicingArgument(const QString& text, int lastFret, const QString& board)
{
    const std::string line = text.toStdString();
    const auto read = [&line, lastFret]() -> std::optional<Voicing> {
        // Frets are plain decimal numbers of one or two digits between blanks or commas: "1.5",
        // "-1" or "007" is no voicing.
        if (line.find_first_not_of("0123456789x ,") != std::string::npos)
            return std::nullopt;
        // Counts the run of consecutive digits, reset by any other character: "12 3" passes, while
        // "123" or "007" fails on its third digit.
        std::size_t digits = 0;
        for (const char c : line) {
            digits = c >= '0' && c <= '9' ? digits + 1 : 0;
            if (digits > 2)
                return std::nullopt;
        }
        try {
            const Voicing voicing = Voicing::parse(line);
            // A text of only blanks or commas parses to no strings and is refused.
            if (voicing.stringCount() == 0)
                return std::nullopt;
            // Strings are numbered from 1; an absent fret (x) counts as 0 and always passes, so
            // only fretted strings are checked: with lastFret 12, "x 3 13" is refused.
            for (int string = 1; string <= voicing.stringCount(); ++string)
                if (voicing.fret(string).value_or(0) > lastFret)
                    return std::nullopt;
            return voicing;
        } catch (const std::invalid_argument&) {
            return std::nullopt; // a token such as "xx" or "3x"
        } catch (const std::out_of_range&) {
            return std::nullopt; // more than seven strings
        }
    };
    // Every refusal inside the lambda comes back as an empty optional, so all bad voicings share
    // one message with the fret limit and the board.
    const std::optional<Voicing> voicing = read();
    if (!voicing)
        throw UsageError(
            formatMessage(QStringLiteral("bad voicing %1 (up to seven entries, lowest string first, each x "
                                         "or a fret 0 to %2%3, e.g. \"x 3 2 0 1 0\")"),
                          quoted(text), lastFret, board));
    return *voicing;
}

int readFretboardArgument(const QString& text)
{
    // readNumber's message is replaced by one that lists what each of the types 0 to 8 is.
    try {
        return static_cast<int>(readNumber(text, 0, kFretboardTypeCount - 1, "--fretboard"));
    } catch (const UsageError&) {
        throw UsageError(QStringLiteral("bad fretboard type %1 (a number 0 to 8: 0-5 six-string guitars, 6 bass, "
                                        "7 five-string bass, 8 seven-string guitar)")
                             .arg(quoted(text)));
    }
}

qreal readPixelRatio(const Arguments& args)
{
    const auto text = args.value(kPixelRatioOption.name);
    if (!text)
        return 1;
    bool ok = false;
    const double ratio = text->toDouble(&ok);
    if (!ok || !std::isfinite(ratio) || ratio < 1 || ratio > 4)
        throw UsageError(QStringLiteral("--pixel-ratio takes a number 1 to 4, not %1").arg(quoted(*text)));
    return ratio;
}

Neck readNeckArguments(const Arguments& args)
{
    const auto fretboard = args.value("--fretboard");
    // The type is read first because the default tuning depends on it.
    const int type = fretboard ? readFretboardArgument(*fretboard) : 0;
    const auto tuningText = args.value("--tuning");
    // --names is read only when a tuning string needs it.
    Tuning tuning = tuningText ? readTuningArgument(*tuningText, readNaming(args)) : defaultTuning(type);
    // The capo is set on whichever tuning was chosen, listed or typed; without --capo the tuning
    // is left as parsed.
    if (const auto capo = args.number(kCapoOption.name))
        tuning.setCapo(static_cast<int>(*capo));
    return Neck(type, std::move(tuning));
}

} // namespace fretlore::cli
