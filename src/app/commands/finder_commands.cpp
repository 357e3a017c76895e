/*
 * Runs the three commands that name what is drawn: chord-name, find-chord and find-scale. Each run
 * function reads its positional arguments through the shared readers, calls a chord or scale
 * finder, and prints plain lines, tab-separated where there are several fields. Bad input ends in
 * a thrown UsageError, which carries the message. chordFinderCommands and findScaleCommand build
 * the Command entries that bind each name, its options and help text to its run function.
 */
#include "app/commands/finder_commands.h"

#include "app/commands/readers.h"
#include "finders/chord_finder.h"
#include "finders/scale_finder.h"
#include "fretboard/display_state.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/chord_names.h"
#include "music/note_input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace fretlore::cli {

namespace {

// Without --all only the first name from firstChordName is printed, as it comes. With --all every
// name from allChordNames is printed, one a line, each passed through chordNameIn for the chosen
// naming.
int runChordName(const Arguments& args, QTextStream& out, QTextStream&)
{
    const NoteNaming naming = readNaming(args);
    const std::string notes = noteListText(readNoteListArgument(*args.positional("NOTES"), naming));
    // The root is written into the names as given, in the program's spelling.
    const QString rootText = *args.positional("ROOT");
    // Only the program's own naming can fail here, because readNoteName returns an empty optional
    // for an unknown name. The other namings wrap readRootNote(...).name() in an optional that
    // always holds a value, so the check below can fire only on the first path.
    const auto root = naming == NoteNaming::Program ? readNoteName(rootText.toStdString())
                                                    : std::optional<std::string>(readRootNote(rootText, naming).name());
    if (!root)
        throw UsageError(QStringLiteral("unknown note %1 (a root is a note name such as C, #C, bD, C# or Db)")
                             .arg(quoted(rootText)));
    if (!args.flag("--all")) {
        out << toQString(firstChordName(notes, *root)) << '\n';
        return kSuccess;
    }
    for (const std::string& name : allChordNames(notes, *root))
        out << toQString(chordNameIn(name, naming)) << '\n';
    return kSuccess;
}

// Parse errors become usage errors: out_of_range stands for too many tokens, invalid_argument for
// a bad token. The parsed frets are then checked slot by slot, and a fingering in which every
// string is muted is refused.
FinderFrets readFinderFrets(const QString& text, const FretboardTypeInfo& type)
{
    FinderFrets frets;
    try {
        frets = finderFretsOf(Voicing::parse(text.toStdString(), " ,"));
    } catch (const std::out_of_range&) {
        throw UsageError(
            QStringLiteral("too many strings in %1 (at most seven tokens, lowest string first)").arg(quoted(text)));
    } catch (const std::invalid_argument&) {
        throw UsageError(formatMessage(QStringLiteral("bad fingering %1 (tokens \"x\" or a fret 0 to %2, lowest string "
                                                      "first, e.g. \"x 3 2 0 1 0\")"),
                                       quoted(text), kMaxDrawnFret));
    }
    // Slots count from 1 and the array from 0, so slot 1 is frets[0]. A negative fret marks a
    // muted string. It passes on any slot, including one the fretboard type lacks; only a played
    // fret there is refused.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const int fret = frets[static_cast<std::size_t>(slot - 1)];
        if (fret > kMaxDrawnFret)
            throw UsageError(
                formatMessage(QStringLiteral("fret %1 in %2 is beyond the %3th"), fret, quoted(text), kMaxDrawnFret));
        if (fret >= 0 && !type.hasSlot(slot))
            throw UsageError(formatMessage(QStringLiteral("%1 plays string slot %2, which fretboard type %3 does not "
                                                          "have; write x there (the last token is slot 1)"),
                                           quoted(text), slot, type.type));
    }
    if (std::all_of(frets.begin(), frets.end(), [](int fret) { return fret < 0; }))
        throw UsageError(formatMessage(QStringLiteral("no fret to name in %1 (tokens \"x\" or a fret 0 to %2, lowest "
                                                      "string first, e.g. \"x 3 2 0 1 0\")"),
                                       quoted(text), kMaxDrawnFret));
    return frets;
}

// Reads the neck (type, tuning, capo) before the fingering, because the fingering is checked
// against the neck's board.
int runFindChord(const Arguments& args, QTextStream& out, QTextStream&)
{
    const Neck neck = readNeckArguments(args);
    const FinderFrets frets = readFinderFrets(*args.positional("FRETS"), neck.board());

    const RootLists lists = chordFinderRootLists(frets, neck.model(), neck.board());
    const NoteNaming naming = readNaming(args);
    // The lists are indexed by slot, and this loop walks from kSlotCount down to 1, so the output
    // runs from the 7th string to the 1st. A slot with no names prints nothing. A slot 5 named
    // Tmaj on C prints "5", a tab, then that name.
    for (int string = kSlotCount; string >= 1; --string)
        for (const std::string& name : lists[static_cast<std::size_t>(string - 1)])
            out << string << '\t' << toQString(chordNameIn(name, naming)) << '\n';
    return kSuccess;
}

// Reduces the note list to names before the search. Each scale in a column gets its own line,
// prefixed by the column's heading; a column with no scales prints nothing.
int runFindScale(const Arguments& args, QTextStream& out, QTextStream&)
{
    const NoteNaming naming = readNaming(args);
    TextList notes;
    for (const Note& note : readNoteListArgument(*args.positional("NOTES"), naming))
        notes.emplace_back(note.name());
    for (const ScaleFinderColumn& column : findScales(notes)) {
        // The heading names the column's pitch in both spellings ("#C bD").
        const QString heading = toQString(writeNoteNames(column.heading, naming));
        for (const std::string& scale : column.scales)
            out << heading << '\t' << toQString(scale) << '\n';
    }
    return kSuccess;
}

} // namespace

std::vector<Command> chordFinderCommands()
{
    return {
        {.name = "chord-name",
         .summary = "The chord name of a note list on a root.",
         .positionals = {{"NOTES"}, {"ROOT"}},
         .options = {{"--all", "", "every name with the root written in, one a line, in table order"}, kNamesOption},
         .description = "Prints the first name whose notes above ROOT are exactly NOTES (Tmaj, Tadd2 (no3rd)),\n"
                        "or \"no chord\". Notes may repeat and be written #C or C#, bB or Bb.",
         .run = runChordName},
        {.name = "find-chord",
         .summary = "The chord names of a fingering for every played string.",
         .positionals = {{"FRETS", false, true}},
         .options = {{"--fretboard", "N", "fretboard type 0 to 8 (default 0)"},
                     {"--tuning", "T",
                      "seven comma-separated entries, highest string first, x for an absent string (default: the "
                      "first tuning for the fretboard)"},
                     kCapoOption,
                     kNamesOption},
         .description = "FRETS is a voicing line, lowest string first, \"x\" or a fret a string: the last token is\n"
                        "string slot 1, so a bass fingering ends in x x (\"x 3 2 0 x x\"). Prints N<TAB>NAME for\n"
                        "every name, N the string counted as the player counts it, from the 7th string to the 1st.",
         .run = runFindChord},
    };
}

Command findScaleCommand()
{
    return {.name = "find-scale",
            .summary = "The scales that consist of exactly these notes, for every root.",
            .positionals = {{"NOTES"}},
            .options = {kNamesOption},
            .description = "Prints HEADING<TAB>SCALE for every root column of the scale finder that holds a scale,\n"
                           "columns from C up, at most five scales a column.",
            .run = runFindScale};
}

} // namespace fretlore::cli
