#include "app/commands/sound_commands.h"

#include "sound/midi_stream.h"
#include "sound/note_string.h"
#include "sound/qt/midi_gen.h"
#include "sound/qt/offline_render_service.h"
#include "sound/qt/system_midi_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <limits>
#include <memory>
#include <optional>

namespace fretlore::cli {

namespace {

constexpr const char* kDevicesUsage =
    "usage: fretlore devices\n"
    "Lists the MIDI outputs, one a line. Item 0 is the built-in synthesizer; the items after it are the\n"
    "ALSA sequencer ports that accept MIDI. `fretlore play --device I` plays on item I.\n";

constexpr const char* kPlayUsage =
    "usage: fretlore play STRING [--device I] [--events] [--wav FILE] [--instrument N] [--duration N]\n"
    "                            [--volume N] [--sustain] [--loops N]\n"
    "Plays a note string on MIDI output item I and waits until it ends.\n"
    "  --device I      output item I of `fretlore devices` (default 0, the built-in synthesizer)\n"
    "  --events        print the stream instead of playing: one event a line, DELTA<TAB>WORD, the\n"
    "                  delta in ticks of 10 ms, the event word in hex\n"
    "  --wav FILE      render the string with the built-in synthesizer into a 16-bit WAV file\n"
    "                  (96,000 Hz, stereo) instead of playing it\n"
    "  --instrument N  0..127 a General MIDI program, 128..174 a percussion sound (default 0)\n"
    "  --duration N    ticks of 10 ms for notes that give no length (default 50)\n"
    "  --volume N      channel volume 0..100 (default 100)\n"
    "  --sustain       hold the sustain pedal for the whole string\n"
    "  --loops N       play the string N times; 0 repeats it until interrupted (default 1)\n"
    "A note string is a comma-separated list of items: a note (C4, F#3, B-2, E, N60) or an instrument\n"
    "(I24), each optionally with a delay in front (30;E4) and a length after it (E4;100); a bare\n"
    "number sets the delay between the following notes. Example: \"E3,7,B3,E4,G#4,B4,E5;150\".\n";

// The stream of a WAV file is limited to this many seconds (the release tail comes on top).
constexpr std::uint64_t kMaxWavSeconds = 900;

// Longest wait for the release tails after a live play on the built-in synthesizer.
constexpr qint64 kMaxReleaseMs = 3000;

std::atomic<bool> interrupted{false};

void onInterrupt(int) { interrupted = true; }

// Installs a Ctrl+C handler for the time of a live play, so that the notes are switched off.
class InterruptGuard {
public:
    InterruptGuard()
    {
        interrupted = false;
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~InterruptGuard()
    {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// Makes sure an application object exists for the event loop that playing needs.
std::unique_ptr<QCoreApplication> ensureApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 1;
    static char name[] = "fretlore";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

struct PlayOptions {
    QString text;
    int item = 0;
    bool events = false;
    QString wav;
    sound::MidiGenSettings settings;
    quint64 loops = 1;
};

std::optional<qint64> integerOption(const QString& value)
{
    bool ok = false;
    const qint64 v = value.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

void configure(TMidiGen& player, const PlayOptions& o)
{
    player.setInstrument(static_cast<TMidiGen::TMGInstrument>(o.settings.instrument));
    player.setDuration(o.settings.duration);
    player.setVolume(o.settings.volume);
    player.setSustain(o.settings.sustain);
    player.setLoops(static_cast<uint>(o.loops));
}

// Runs the event loop until the player's stream has closed.
void waitUntilClosed(TMidiGen& player, bool stopOnInterrupt)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stopOnInterrupt && interrupted.exchange(false))
            player.Stop();
        if (!player.IsPlaying())
            loop.quit();
    });
    poll.start(20);
    if (player.IsPlaying())
        loop.exec();
}

int renderWav(const PlayOptions& o, QTextStream& err)
{
    sound::OfflineRenderService service;
    TMidiGen player(&service);
    configure(player, o);
    if (!player.PlayString(o.text)) {
        const QString why = service.errorString().isEmpty()
                                ? QStringLiteral("the built-in synthesizer could not render it")
                                : service.errorString();
        err << "fretlore: cannot render the note string: " << why << '\n';
        return 1;
    }
    waitUntilClosed(player, false);
    QString why;
    if (!sound::writeWavFile(o.wav, service.recording(), service.sampleRate(), &why)) {
        err << "fretlore: cannot write " << o.wav << ": " << why << '\n';
        return 1;
    }
    return 0;
}

int playLive(const PlayOptions& o, QTextStream& err)
{
    sound::SystemMidiService* service = sound::systemMidiService();
    const QStringList outputs = service->outputNames();
    if (o.item >= outputs.size()) {
        err << "fretlore: there is no MIDI output " << o.item << "; ";
        if (outputs.size() == 1)
            err << "the only output is 0, " << outputs.first() << '\n';
        else
            err << "the outputs are 0 to " << outputs.size() - 1 << " (see `fretlore devices`)\n";
        return 2;
    }
    TMidiGen player(service);
    configure(player, o);
    player.SetDevice(o.item - 1);
    if (!player.MidiAvailable()) {
        err << "fretlore: the MIDI output " << o.item << " (" << outputs.at(o.item) << ") cannot be opened\n";
        return 1;
    }
    InterruptGuard guard;
    if (!player.PlayString(o.text)) {
        err << "fretlore: the MIDI output " << o.item << " (" << outputs.at(o.item) << ") did not play the string\n";
        return 1;
    }
    waitUntilClosed(player, true);
    if (o.item == 0) {
        // The program ends with the audio driver: let the release of the last notes be heard.
        QEventLoop loop;
        QTimer poll;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (service->builtin().isSilent() || clock.hasExpired(kMaxReleaseMs) || interrupted.load())
                loop.quit();
        });
        poll.start(20);
        loop.exec();
    }
    return 0;
}

} // namespace

int runDevices(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.contains(QStringLiteral("--help"))) {
        out << kDevicesUsage;
        return 0;
    }
    if (!args.isEmpty()) {
        err << "fretlore: devices takes no arguments (got \"" << args.first() << "\")\n";
        return 2;
    }
    auto app = ensureApplication();
    for (const QString& name : sound::systemMidiService()->outputNames())
        out << name << '\n';
    out.flush();
    return 0;
}

int runPlay(const QStringList& args, QTextStream& out, QTextStream& err)
{
    PlayOptions o;
    QStringList words;
    bool optionsEnded = false;
    for (int i = 0; i < args.size(); ++i) {
        QString arg = args.at(i);
        if (optionsEnded || !arg.startsWith(QStringLiteral("--"))) {
            words.append(arg);
            continue;
        }
        if (arg == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        if (arg == QStringLiteral("--help")) {
            out << kPlayUsage;
            return 0;
        }
        QString value;
        bool hasValue = false;
        if (const auto eq = arg.indexOf(QLatin1Char('=')); eq > 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
            hasValue = true;
        }
        if (arg == QStringLiteral("--events") || arg == QStringLiteral("--sustain")) {
            if (hasValue) {
                err << "fretlore: " << arg << " takes no value\n";
                return 2;
            }
            (arg == QStringLiteral("--events") ? o.events : o.settings.sustain) = true;
            continue;
        }
        const QStringList valued = {QStringLiteral("--device"),     QStringLiteral("--wav"),
                                    QStringLiteral("--instrument"), QStringLiteral("--duration"),
                                    QStringLiteral("--volume"),     QStringLiteral("--loops")};
        if (!valued.contains(arg)) {
            err << "fretlore: unknown option " << arg << " for play (see `fretlore play --help`)\n";
            return 2;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                err << "fretlore: " << arg << " needs a value\n";
                return 2;
            }
            value = args.at(++i);
        }
        if (arg == QStringLiteral("--wav")) {
            if (value.isEmpty()) {
                err << "fretlore: --wav needs a file name\n";
                return 2;
            }
            o.wav = value;
            continue;
        }
        struct Range {
            qint64 low;
            qint64 high;
            const char* what;
        };
        const Range range =
            arg == QStringLiteral("--device")
                ? Range{0, std::numeric_limits<int>::max(), "an output item number, 0 or more"}
            : arg == QStringLiteral("--instrument") ? Range{0, sound::kLastInstrument, "an instrument number 0 to 174"}
            : arg == QStringLiteral("--volume")     ? Range{0, 100, "a volume 0 to 100"}
            : arg == QStringLiteral("--duration")   ? Range{0, 0xFFFFFFFFLL, "a number of ticks, 0 or more"}
                                                    : Range{0, 0xFFFFFFFFLL, "a number of plays, 0 or more"};
        const auto number = integerOption(value);
        if (!number || *number < range.low || *number > range.high) {
            err << "fretlore: " << arg << " takes " << range.what << ", not \"" << value << "\"\n";
            return 2;
        }
        if (arg == QStringLiteral("--device"))
            o.item = static_cast<int>(*number);
        else if (arg == QStringLiteral("--instrument"))
            o.settings.instrument = static_cast<int>(*number);
        else if (arg == QStringLiteral("--volume"))
            o.settings.volume = static_cast<int>(*number);
        else if (arg == QStringLiteral("--duration"))
            o.settings.duration = static_cast<std::uint32_t>(*number);
        else
            o.loops = static_cast<quint64>(*number);
    }

    if (words.isEmpty()) {
        err << "fretlore: play needs a note string, e.g. fretlore play \"C4,E4,G4\"\n";
        return 2;
    }
    // An unquoted string arrives in pieces; blanks do not matter in a note string.
    o.text = words.join(QLatin1Char(' '));
    if (!o.wav.isEmpty() && o.loops == 0) {
        err << "fretlore: --loops 0 repeats without end and cannot be written to a WAV file\n";
        return 2;
    }

    const sound::ParsedNotes notes = sound::parseNoteString(o.text.toStdString(), o.settings);
    if (notes.events.empty()) {
        err << "fretlore: the note string \"" << o.text << "\" yields no event; nothing to play\n";
        return 1;
    }
    const sound::StreamBuffer buffer = sound::buildStream(notes, o.settings);

    if (o.events) {
        for (const sound::StreamEvent& e : buffer)
            out << QString::fromStdString(sound::eventLine(e)) << '\n';
        out.flush();
    }
    auto app = ensureApplication();
    if (!o.wav.isEmpty()) {
        const std::uint64_t limit = kMaxWavSeconds * sound::kTicksPerSecond;
        const std::uint64_t once = sound::streamLength(buffer);
        if (once > limit / o.loops) {
            err << "fretlore: the string lasts longer than " << kMaxWavSeconds << " s, the most that --wav writes\n";
            return 1;
        }
        return renderWav(o, err);
    }
    if (o.events)
        return 0;
    return playLive(o, err);
}

} // namespace fretlore::cli
