#include "app/commands/listening_commands.h"

#include "listening/pitch_detector.h"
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

constexpr Option kA4Option{"--a4", "HZ", "the reference pitch of A4 in Hz, 415 to 466 (default 440)"};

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

QString seconds(double value) { return QString::number(value, 'f', 3); }

// "+3.1", "-0.4"; a deviation that rounds to nothing is "+0.0".
QString signedCents(double cents)
{
    const double rounded = std::round(cents * 10.0) / 10.0;
    return QString::asprintf("%+.1f", rounded == 0.0 ? 0.0 : rounded);
}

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
    const listening::Analysis analysis = listening::analyse(recording.samples, recording.sampleRate);
    for (const listening::SegmentedNote& note : listening::segmentNotes(analysis)) {
        const listening::HeardNote heard = listening::nearestNote(note.hz, a4);
        out << seconds(note.start) << '\t' << seconds(note.end) << '\t'
            << QString::fromStdString(listening::noteName(heard.number)) << '\t' << QString::number(note.hz, 'f', 2)
            << '\t' << signedCents(heard.cents) << '\n';
    }
    return kSuccess;
}

} // namespace

std::vector<Command> listeningCommands()
{
    return {
        {.name = "pitch",
         .summary = "The notes heard in a WAV recording, one a line: start, end, note, Hz, cents.",
         .positionals = {{"FILE"}},
         .options = {kA4Option},
         .description = "FILE is a WAV recording (PCM or 32-bit float, any rate from 8000 Hz, mixed to mono). Each "
                        "note is printed as START<TAB>END<TAB>NOTE<TAB>HZ<TAB>CENTS: seconds with three decimals, the "
                        "nearest note with its octave (E2 is the low E of a guitar), its frequency and its deviation "
                        "from that note in cents. Notes are heard from 30 Hz to 1.4 kHz.",
         .run = runPitch},
    };
}

} // namespace fretlore::cli
