/*
 * Runs three commands that hear notes. pitch reads a WAV file whole, analyses and segments it, and
 * prints one line per note with its nearest note and its deviation relative to the --a4 pitch.
 * tuner and listen are live runs: each makes sure an application object exists before opening its
 * device, installs an InterruptGuard, then handles input in a signal handler while
 * runUntilInterrupted turns the event loop. The tuner rewrites one terminal line per pitch frame;
 * listen tracks the held MIDI notes and prints each note event with its place on the neck and any
 * chord they make.
 */
#include "app/commands/listening_commands.h"

#include "app/commands/live_run.h"
#include "app/commands/readers.h"
#include "app/held_chord.h"
#include "listening/held_notes.h"
#include "listening/qt/midi_input.h"
#include "listening/pitch_detector.h"
#include "listening/qt/audio_input.h"
#include "listening/segmentation.h"
#include "listening/tone.h"
#include "listening/wav_reader.h"
#include "support/regular_file.h"

#include <QFileInfo>

#include <cmath>

namespace fretlore::cli {

namespace {

// About 25 minutes of 48 kHz stereo 16-bit sound.
constexpr qint64 kLargestRecording = 256LL * 1024 * 1024;

// Shared by pitch and tuner, and read by readA4.
constexpr Option kA4Option{"--a4", "HZ", "the reference pitch of A4 in Hz, 415 to 466 (default 440)"};

// Without --a4 the library default is used. A value that does not parse, or is infinite or NaN, or
// lies outside kLowestA4 to kHighestA4 is a usage error.
double readA4(const Arguments& args)
{
    const auto text = args.value(kA4Option.name);
    if (!text)
        return listening::kDefaultA4;
    bool ok = false;
    const double hz = text->toDouble(&ok);
    if (!ok || !std::isfinite(hz) || hz < listening::kLowestA4 || hz > listening::kHighestA4)
        throw UsageError(QStringLiteral("--a4 takes a frequency 415 to 466 (Hz), not %1").arg(quoted(*text)));
    return hz;
}

// Three decimals, so 1.5 is printed as "1.500".
QString seconds(double value) { return QString::number(value, 'f', 3); }

// "+3.1", "-0.4"; a deviation that rounds to nothing is "+0.0".
QString signedCents(double cents)
{
    // Rounds to tenths. A value such as -0.04 becomes -0.0, which compares equal to 0.0 and is
    // replaced by a plain zero, so %+ prints "+0.0" rather than "-0.0".
    const double rounded = std::round(cents * 10.0) / 10.0;
    return QString::asprintf("%+.1f", rounded == 0.0 ? 0.0 : rounded);
}

// The file is checked before it is read: first that it is a regular file, then that it is no
// larger than kLargestRecording. The read itself is capped at the same size. A parse failure
// reports the WavError text along with the path.
int runPitch(const Arguments& args, QTextStream& out, QTextStream& err)
{
    const QString path = *args.positional("FILE");
    const double a4 = readA4(args);
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(err, QStringLiteral("%1 is not a readable WAV file (no such file)").arg(quoted(path)));
    if (info.size() > kLargestRecording)
        return fail(err, QStringLiteral("%1 is larger than 256 MiB").arg(quoted(path)));
    const QByteArray bytes = readRegularFile(path, kLargestRecording);
    listening::Recording recording;
    try {
        recording = listening::parseWav(std::span<const unsigned char>(
            reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    } catch (const listening::WavError& e) {
        return fail(err, QStringLiteral("%1 is not a readable WAV file: %2").arg(quoted(path), QString::fromUtf8(e.what())));
    }
    const NoteNaming naming = readNaming(args);
    const listening::Analysis analysis = listening::analyse(recording.samples, recording.sampleRate);
    // Each segmented note is placed against the chosen A4, and its line is START, END, NOTE, HZ
    // and CENTS, separated by tabs.
    for (const listening::SegmentedNote& note : listening::segmentNotes(analysis)) {
        const listening::HeardNote heard = listening::nearestNote(note.hz, a4);
        out << seconds(note.start) << '\t' << seconds(note.end) << '\t'
            << QString::fromStdString(listening::noteName(heard.number, naming)) << '\t'
            << QString::number(note.hz, 'f', 2) << '\t' << signedCents(heard.cents) << '\n';
    }
    return kSuccess;
}

// One line rewritten in place: the note, its frequency and a bar of ±50 cents.
QString tunerLine(const listening::PitchFrame& frame, double a4)
{
    // An unvoiced frame shows only "--", with no bar.
    if (!frame.voiced())
        return QStringLiteral("  --");
    const listening::HeardNote heard = listening::nearestNote(frame.hz, a4);
    // 21 cells with the centre at index 10, each cell 5 cents wide, so ±50 cents fills 0 to 20.
    // +12 cents gives lround(2.4) = 2, cell 12. +80 gives 26, which is clamped to 20. Within 3
    // cents the mark is 'O'. It may land on cell 11, since +3 rounds to 1, and it overwrites the
    // centre '|' when it falls there.
    QString bar(21, QLatin1Char('-'));
    bar[10] = QLatin1Char('|');
    const int at = std::clamp(static_cast<int>(std::lround(heard.cents / 5.0)) + 10, 0, 20);
    bar[at] = std::fabs(heard.cents) <= 3.0 ? QLatin1Char('O') : QLatin1Char('^');
    // A negative width left-aligns the note name in 4 columns; the frequency and the cents are
    // right-aligned in 8 and 6.
    return QStringLiteral("  %1  %2 Hz  %3  [%4]")
        .arg(QString::fromStdString(listening::noteName(heard.number)), -4)
        .arg(QString::number(frame.hz, 'f', 2), 8)
        .arg(signedCents(heard.cents), 6)
        .arg(bar);
}

int runTuner(const Arguments& args, QTextStream& out, QTextStream& err)
{
    const double a4 = readA4(args);
    // Kept for the whole run so the application object outlives the loop. It is null when an
    // application already exists.
    auto app = ensureApplication();
    listening::DeviceInput input;
    QString why;
    // A device that will not start returns kRunFailure, with the reason reported by start().
    if (!input.start(&why))
        return fail(err, QStringLiteral("no audio input: %1").arg(why), kRunFailure);
    InterruptGuard guard;
    listening::PitchListener listener(&input);
    QString last;
    QObject::connect(&listener, &listening::PitchListener::framed, [&](const listening::PitchFrame& frame) {
        const QString line = tunerLine(frame, a4);
        // Only a changed line is written. '\r' returns to the start of the line, and the padding
        // to the longer of the new and old lengths blanks any characters a longer previous line
        // left behind. The flush shows it at once.
        if (line != last) {
            out << '\r' << line.leftJustified(std::max(line.size(), last.size())) << Qt::flush;
            last = line;
        }
    });
    runUntilInterrupted();
    // The input is stopped after the loop ends, and a newline leaves the rewritten line intact.
    input.stop();
    out << '\n';
    return kSuccess;
}

int runListen(const Arguments& args, QTextStream& out, QTextStream& err)
{
    const Neck neck = readNeckArguments(args);
    const NoteNaming naming = readNaming(args);
    auto app = ensureApplication();
    listening::MidiInput input;
    QString why;
    // Without --midi an empty port string is passed to open().
    if (!input.open(args.value("--midi").value_or(QString()), &why))
        return fail(err, QStringLiteral("no MIDI input: %1").arg(why), kRunFailure);
    InterruptGuard guard;
    listening::HeldNotes held;
    QString lastChord;
    QObject::connect(&input, &listening::MidiInput::noteArrived, [&](const listening::MidiNote& note) {
        // When apply returns false the event prints nothing and the chord is left as it was.
        if (!held.apply(note))
            return;
        out << (note.on ? "on\t" : "off\t") << QString::fromStdString(listening::noteName(note.number, naming));
        // The neck place is printed only for a note-on, and only when placeOfMidiNote finds one.
        if (const auto place = listening::placeOfMidiNote(neck, note.channel, note.number); place && note.on)
            out << "\tstring " << place->slot << " fret " << place->fret;
        out << '\n';
        // A chord is named only while two or more notes are held. The chord line is printed when
        // the name changes and is not empty. lastChord also records the empty name, so the same
        // chord is printed again after the held notes fall below two and return.
        const QString chord = held.held().size() >= 2 ? heldChord(held, neck, naming) : QString();
        if (chord != lastChord && !chord.isEmpty())
            out << "chord\t" << chord << '\n';
        lastChord = chord;
        out.flush();
    });
    runUntilInterrupted();
    return kSuccess;
}

} // namespace

std::vector<Command> listeningCommands()
{
    return {
        {.name = "pitch",
         .summary = "The notes heard in a WAV recording, one a line: start, end, note, Hz, cents.",
         .positionals = {{"FILE"}},
         .options = {kA4Option, kNamesOption},
         .description = "FILE is a WAV recording (PCM or 32-bit float, any rate from 8000 Hz, mixed to mono). Each "
                        "note is printed as START<TAB>END<TAB>NOTE<TAB>HZ<TAB>CENTS: seconds with three decimals, the "
                        "nearest note with its octave (E2 is the low E of a guitar), its frequency and its deviation "
                        "from that note in cents. Notes are heard from 30 Hz to 1.4 kHz.",
         .run = runPitch},
        {.name = "tuner",
         .summary = "A live tuner on the terminal, from the default audio input, until Ctrl+C.",
         .options = {kA4Option},
         .description = "One line, rewritten as the pitch changes: the nearest note, its frequency, its deviation "
                        "in cents and a bar of ±50 cents (O within 3 cents). Without an audio input: one line and "
                        "exit 1.",
         .run = runTuner},
        {.name = "listen",
         .summary = "Notes from a MIDI device as they come, with their place on the neck and the chord held.",
         .options = {{"--midi", "PORT",
                      "connect from this readable ALSA port (\"20:0\" or a client name); "
                      "without it, wait for a connection to \"Fretlore input\""},
                     {"--fretboard", "N", "fretboard type 0 to 8 (default 0)"},
                     {"--tuning", "T", kTuningHelp},
                     kCapoOption,
                     kNamesOption},
         .description = "Prints on<TAB>NOTE<TAB>string S fret F as a note is struck (channels 1 to 7 taken as "
                        "the strings of a MIDI guitar, otherwise the lowest place), off<TAB>NOTE as it ends, and "
                        "chord<TAB>NAME when the held notes make a chord. Ends with Ctrl+C. Without the ALSA "
                        "sequencer or the port: one line and exit 1.",
         .run = runListen},
    };
}

} // namespace fretlore::cli
