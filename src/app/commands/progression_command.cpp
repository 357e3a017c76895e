/*
 * Implements the progression command. It reads the neck, the note naming, the planner settings and
 * the performance settings from the arguments, parses CHORDS into a Progression, and has
 * planProgression voice-lead it on the neck against the stored charts. The plan is printed as
 * tab-separated lines, one per chord, then key, capo and total movement. The output is flushed
 * before the optional MIDI, WAV and sheet outputs, which run in that order. A bad option value
 * throws UsageError naming the accepted forms, and a failed file write returns a failure status.
 */
#include "app/commands/progression_command.h"

#include "app/commands/chord_commands.h"
#include "app/commands/diagram_commands.h"
#include "app/commands/readers.h"
#include "app/commands/sound_commands.h"
#include "progressions/performance.h"
#include "progressions/planner.h"
#include "progressions/progression_sheet.h"
#include "support/atomic_file.h"

#include <stdexcept>

namespace fretlore::cli {

namespace {

// Options that are absent leave the ProgressionSettings defaults in place, except --capo, which is
// handled in three cases below.
ProgressionSettings readSettings(const Arguments& args, const Neck& neck)
{
    ProgressionSettings settings;
    if (const auto family = args.value("--family")) {
        const auto read = readFamilyWord(family->toStdString());
        if (!read)
            throw UsageError(QStringLiteral("unknown family %1 (shapes, drop2, drop3, drop24, triads or shell)")
                                 .arg(quoted(*family)));
        settings.family = *read;
    }
    if (const auto strings = args.value("--strings")) {
        const auto set = readStringSet(strings->toStdString());
        // A well-formed range is still refused when either end names a string the chosen fretboard
        // lacks, and the message gives that board's first and last slot.
        if (!set || !neck.board().hasSlot(set->highest) || !neck.board().hasSlot(set->lowest))
            throw UsageError(formatMessage(QStringLiteral("bad strings %1 (A-B, strings %2 to %3 of fretboard %4, 1 "
                                                          "the highest)"),
                                           quoted(*strings), neck.board().firstSlot, neck.board().lastSlot,
                                           neck.fretboardType()));
        settings.strings = *set;
    }
    if (const auto frets = args.value("--frets")) {
        const QStringList ends = frets->split(QLatin1Char('-'));
        // Wrong part counts, reversed ends and readNumber's own errors all land in one catch, so
        // every slip gets the same message about the whole range. For example, "5-3" fails at low
        // > high, and "-1-3" splits into three parts.
        try {
            if (ends.size() != 2)
                throw UsageError({});
            const int low = static_cast<int>(readNumber(ends[0], 0, neck.lastFret(), "--frets"));
            const int high = static_cast<int>(readNumber(ends[1], 0, neck.lastFret(), "--frets"));
            if (low > high)
                throw UsageError({});
            settings.fretRange = std::pair(low, high);
        } catch (const UsageError&) {
            throw UsageError(formatMessage(QStringLiteral("bad fret range %1 (A-B, frets 0 to %2, A not above B)"),
                                           quoted(*frets), neck.lastFret()));
        }
    }
    settings.topVoiceByStep = args.flag("--top-step");
    // A number from 0 to kHighestCapo sets the capo; "auto" leaves settings.capo as it was
    // constructed, for the planner to decide; no --capo at all sets 0.
    if (const auto capo = args.value("--capo"); capo && *capo != QLatin1String("auto")) {
        try {
            settings.capo = static_cast<int>(readNumber(*capo, 0, kHighestCapo, "--capo"));
        } catch (const UsageError&) {
            throw UsageError(QStringLiteral("bad capo %1 (a fret 0 to 12, or auto)").arg(quoted(*capo)));
        }
    } else if (!capo) {
        settings.capo = 0;
    }
    if (const auto transpose = args.value("--transpose")) {
        bool ok = false;
        const int semitones = transpose->toInt(&ok);
        // Only whole semitones from -11 to 11 are taken; "12" or "2.5" is refused.
        if (!ok || semitones < -11 || semitones > 11)
            throw UsageError(QStringLiteral("bad transposition %1 (semitones -11 to 11)").arg(quoted(*transpose)));
        settings.transpose = semitones;
    }
    if (const auto key = args.value("--key")) {
        const auto read = readKeyName(key->toStdString());
        if (!read)
            throw UsageError(
                QStringLiteral("bad key %1 (a note such as D, Bb or F#, with m for minor: F#m)").arg(quoted(*key)));
        settings.key = *read;
    }
    return settings;
}

PerformanceSettings readPerformance(const Arguments& args)
{
    PerformanceSettings performance;
    // Without --tempo the tempo stays at PerformanceSettings' default.
    if (const auto tempo = args.number("--tempo"))
        performance.tempo = static_cast<int>(*tempo);
    if (const auto pattern = args.value("--pattern")) {
        const auto read = readPatternWord(pattern->toStdString());
        if (!read)
            throw UsageError(QStringLiteral("bad pattern %1 (strum or arpeggio)").arg(quoted(*pattern)));
        performance.pattern = *read;
    }
    // The count-in is on unless --no-count-in is given.
    performance.countIn = !args.flag("--no-count-in");
    return performance;
}

// Joins the capo shapes with spaces, each written in the chosen naming.
QString shapesText(const CapoSuggestion& shapes, NoteNaming naming)
{
    QStringList names;
    for (const ChordSymbol& shape : shapes.shapes)
        names << QString::fromStdString(shape.text(naming));
    return names.join(QLatin1Char(' '));
}

int runProgression(const Arguments& args, QTextStream& out, QTextStream& err)
{
    const Neck neck = readNeckArguments(args);
    const NoteNaming naming = readNaming(args);
    const ProgressionSettings settings = readSettings(args, neck);
    const PerformanceSettings performanceSettings = readPerformance(args);
    // Without --metre the bars are read in 4/4.
    Metre metre = Metre::FourFour;
    if (const auto text = args.value("--metre")) {
        const auto read = readMetre(text->toStdString());
        if (!read)
            throw UsageError(QStringLiteral("bad metre %1 (3/4, 4/4 or 6/8)").arg(quoted(*text)));
        metre = *read;
    }
    const QString chords = *args.positional("CHORDS");
    Progression progression;
    // A slip in the chord text surfaces as ProgressionError and is rethrown as UsageError with the
    // same message, so it is reported like any option slip.
    try {
        progression = readProgression(chords.toStdString(), metre);
    } catch (const ProgressionError& e) {
        throw UsageError(QString::fromStdString(e.what()));
    }
    const PlannedProgression plan = planProgression(progression, settings, neck, storedCharts());

    // One chord has no path to lead: every voicing of it is listed, as --list lists them for each chord.
    const bool list = args.flag("--list") || plan.chords.size() == 1;
    for (const PlannedChord& chord : plan.chords) {
        const QString symbol = QString::fromStdString(chord.symbol.text(naming));
        const QString numeral = QString::fromStdString(chord.numeral);
        // A line can take one of four forms. A rest prints "rest" and 0. A chord with no candidate
        // prints the planner's problem and 0. In list mode each candidate gets its own line with
        // no movement column. Otherwise the chosen voicing is printed with the semitones it moved.
        if (chord.symbol.rest) {
            out << symbol << "\t" << numeral << "\trest\t0\n";
        } else if (chord.candidates.empty()) {
            out << symbol << "\t" << numeral << "\tno voicing: " << QString::fromStdString(chord.problem) << "\t0\n";
        } else if (list) {
            for (const VoicedCandidate& candidate : chord.candidates)
                out << symbol << "\t" << numeral << "\t" << QString::fromStdString(voicingText(candidate.voicing, plan.neck))
                    << "\n";
        } else {
            out << symbol << "\t" << numeral << "\t" << QString::fromStdString(voicingText(*chord.voicing(), plan.neck))
                << "\t" << chord.moved << "\n";
        }
    }
    // Key and capo are always printed. The shapes follow only when a capo is on, and total
    // movement only when a path was chosen rather than a list.
    out << "key\t" << QString::fromStdString(plan.key.name(naming)) << "\n";
    out << "capo\t" << plan.neck.capo();
    if (plan.neck.capo() > 0)
        out << "\tshapes " << shapesText(plan.shapes, naming);
    out << "\n";
    if (!list)
        out << "total movement\t" << plan.totalMovement << "\n";
    // The plan reaches the output before the slower performance rendering and file writes begin.
    out.flush();

    int status = kSuccess;
    // The performance is built only when a sound file is asked for, and both files share it.
    if (args.value("--wav") || args.value("--midi")) {
        const Performance performance = perform(plan, performanceSettings);
        sound::PlayerSettings playerSettings;
        playerSettings.instrument = performanceSettings.program;
        if (const auto midi = args.value("--midi")) {
            // The phrase goes to events, then to a stream, then to MIDI file bytes, which are
            // written whole through writeFileAtomically; a non-empty failure text means the write
            // failed.
            const std::vector<std::uint8_t> bytes =
                midiFile(sound::buildStream(sound::phraseEvents(performance.phrase, playerSettings), playerSettings));
            const QString failure = writeFileAtomically(
                *midi, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                MissingFolder::Refuse);
            // A failed MIDI write returns at once, so neither the WAV nor the sheet is produced
            // after it.
            if (!failure.isEmpty())
                return fail(err, QStringLiteral("cannot write %1: %2").arg(quoted(*midi), failure), kRunFailure);
        }
        if (const auto wav = args.value("--wav"))
            status = renderPhraseWav(performance.phrase, playerSettings, *wav, out, err);
    }
    // The sheet is written only if everything before it succeeded; without --title the title is
    // empty.
    if (status == kSuccess && args.value("-o"))
        status = writeBarSheet(
            progressionSheet(plan, args.value("--title").value_or(QString()).toStdString(), Paper::A4, naming), args,
            err);
    return status;
}

} // namespace

Command progressionCommand()
{
    return {.name = "progression",
            .summary = "A song's chords voice-led on the neck: key, Roman numerals, capo, movement.",
            .positionals = {{"CHORDS", false, true}},
            .options = {{"--family", "shapes|drop2|drop3|drop24|triads|shell", "the voicings to choose from (default shapes)"},
                        {"--strings", "A-B", "the strings the voicings lie on, 1 the highest (default all)"},
                        {"--frets", "A-B", "keep every voicing within these frets"},
                        {"--top-step", "", "let the top voice move by step where it can"},
                        {"--capo", "N|auto", "a capo at fret N (0 to 12), or the capo suggested for open shapes"},
                        {"--transpose", "N", "move the chords by N semitones, -11 to 11", 0, -1, "move"},
                        {"--key", "K", "move the chords into key K (D, Bb, F#m)", 0, -1, "move"},
                        {"--tempo", "BPM", "beats a minute for --wav and --midi, 40 to 240 (default 90)", kSlowestTempo,
                         kFastestTempo},
                        {"--metre", "M", "3/4, 4/4 or 6/8 (default 4/4)"},
                        {"--pattern", "strum|arpeggio", "how --wav and --midi play each chord (default strum)"},
                        {"--no-count-in", "", "no bar of clicks before the first chord"},
                        {"--list", "", "every voicing of each chord instead of the path"},
                        {"--fretboard", "N", "fretboard type 0 to 8 (default 0)"},
                        {"--tuning", "T", kTuningHelp},
                        kNamesOption,
                        {"--wav", "FILE", "the performance rendered into a WAV file"},
                        {"--midi", "FILE", "the performance as a standard MIDI file"},
                        {"--title", "TEXT", "the title of the -o sheet"},
                        {"-o", "FILE", "a sheet of the chord boxes in order, .pdf or .svg"}},
            .description =
                "CHORDS as players write them (Cmaj7, F#m7b5, Bb/D, N.C.), bars between |, % repeating the bar before.\n"
                "One line a chord: SYMBOL<TAB>NUMERAL<TAB>VOICING<TAB>SEMITONES MOVED, the voicing lowest string first;\n"
                "then key, capo (with the shapes the hand plays) and total movement. A progression of one chord, or\n"
                "--list, lists every voicing of each chord instead. 7alt is read as 7#5#9. CHORDS and --key are\n"
                "read as players write them, with letters; --names german or solfege writes the chords and the key\n"
                "in those names (Es, Fis, Sib), the others letter first as they are read.",
            .run = runProgression};
}

} // namespace fretlore::cli
