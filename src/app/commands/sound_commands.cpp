#include "app/commands/sound_commands.h"

#include "sound/midi_stream.h"
#include "sound/note_string.h"
#include "sound/qt/note_player.h"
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
    sound::PlayerSettings settings;
    quint64 loops = 1;
};

void configure(NotePlayer& player, const PlayOptions& o)
{
    player.setInstrument(static_cast<NotePlayer::Instrument>(o.settings.instrument));
    player.setDuration(o.settings.duration);
    player.setVolume(o.settings.volume);
    player.setSustain(o.settings.sustain);
    player.setLoops(static_cast<uint>(o.loops));
}

// Runs the event loop until the player's stream has closed.
void waitUntilClosed(NotePlayer& player, bool stopOnInterrupt)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stopOnInterrupt && interrupted.exchange(false))
            player.stop();
        if (!player.isPlaying())
            loop.quit();
    });
    poll.start(20);
    if (player.isPlaying())
        loop.exec();
}

int renderWav(const PlayOptions& o, QTextStream& err)
{
    sound::OfflineRenderService service;
    NotePlayer player(&service);
    configure(player, o);
    if (!player.playString(o.text)) {
        const QString why = service.errorString().isEmpty()
                                ? QStringLiteral("the built-in synthesizer could not render it")
                                : service.errorString();
        return fail(err, QStringLiteral("cannot render the note string: %1").arg(why), kRunFailure);
    }
    waitUntilClosed(player, false);
    QString why;
    if (!sound::writeWavFile(o.wav, service.recording(), service.sampleRate(), &why)) {
        return fail(err, QStringLiteral("cannot write %1: %2").arg(o.wav, why), kRunFailure);
    }
    return 0;
}

int playLive(const PlayOptions& o, QTextStream& err)
{
    sound::SystemMidiService* service = sound::systemMidiService();
    const QStringList outputs = service->outputNames();
    if (o.item >= outputs.size()) {
        const QString which =
            outputs.size() == 1
                ? QStringLiteral("the only output is 0, %1").arg(outputs.first())
                : QStringLiteral("the outputs are 0 to %1 (see `fretlore devices`)").arg(outputs.size() - 1);
        return fail(err, QStringLiteral("there is no MIDI output %1; %2").arg(o.item).arg(which));
    }
    NotePlayer player(service);
    configure(player, o);
    player.setDevice(o.item - 1);
    if (!player.outputAvailable()) {
        return fail(err, QStringLiteral("the MIDI output %1 (%2) cannot be opened").arg(o.item).arg(outputs.at(o.item)),
                    kRunFailure);
    }
    InterruptGuard guard;
    if (!player.playString(o.text)) {
        return fail(
            err, QStringLiteral("the MIDI output %1 (%2) did not play the string").arg(o.item).arg(outputs.at(o.item)),
            kRunFailure);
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

int runDevices(const Arguments&, QTextStream& out, QTextStream&)
{
    auto app = ensureApplication();
    for (const QString& name : sound::systemMidiService()->outputNames())
        out << name << '\n';
    out.flush();
    return kSuccess;
}

int runPlay(const Arguments& args, QTextStream& out, QTextStream& err)
{
    PlayOptions o;
    o.text = *args.positional("STRING");
    o.events = args.flag("--events");
    o.settings.sustain = args.flag("--sustain");
    if (const auto item = args.number("--device"))
        o.item = static_cast<int>(*item);
    if (const auto instrument = args.number("--instrument"))
        o.settings.instrument = static_cast<int>(*instrument);
    if (const auto volume = args.number("--volume"))
        o.settings.volume = static_cast<int>(*volume);
    if (const auto duration = args.number("--duration"))
        o.settings.duration = static_cast<std::uint32_t>(*duration);
    if (const auto loops = args.number("--loops"))
        o.loops = static_cast<quint64>(*loops);
    if (const auto wav = args.value("--wav")) {
        if (wav->isEmpty())
            return fail(err, QStringLiteral("--wav needs a file name"));
        o.wav = *wav;
    }
    if (!o.wav.isEmpty() && o.loops == 0)
        return fail(err, QStringLiteral("--loops 0 repeats without end and cannot be written to a WAV file"));

    const sound::ParsedNotes notes = sound::parseNoteString(o.text.toStdString(), o.settings);
    if (notes.events.empty())
        return fail(err, QStringLiteral("the note string %1 yields no event; nothing to play").arg(quoted(o.text)),
                    kRunFailure);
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
        if (once > limit / o.loops)
            return fail(
                err,
                QStringLiteral("the string lasts longer than %1 s, the most that --wav writes").arg(kMaxWavSeconds),
                kRunFailure);
        return renderWav(o, err);
    }
    if (o.events)
        return kSuccess;
    return playLive(o, err);
}

} // namespace

std::vector<Command> soundCommands()
{
    constexpr long long kTicks = 0xFFFFFFFFLL;
    return {
        {.name = "devices",
         .summary = "The MIDI output list, item 0 first.",
         .description = "Item 0 is the built-in synthesizer; the items after it are the ALSA sequencer ports that\n"
                        "accept MIDI. `fretlore play --device I` plays on item I.",
         .run = runDevices},
        {.name = "play",
         .summary = "Plays a note string, prints its MIDI events, or renders it into a WAV file.",
         .positionals = {{"STRING", false, true}},
         .options = {{"--device", "I", "output item I of `fretlore devices` (default 0, the built-in synthesizer)", 0,
                      std::numeric_limits<int>::max()},
                     {"--events", "", "print the stream instead of playing: DELTA<TAB>WORD a line, ticks of 10 ms"},
                     {"--wav", "FILE", "render into a 16-bit stereo WAV file at 96,000 Hz instead of playing"},
                     {"--instrument", "N", "0..127 a General MIDI program, 128..174 a percussion sound (default 0)", 0,
                      sound::kLastInstrument},
                     {"--duration", "N", "ticks of 10 ms for notes that give no length (default 50)", 0, kTicks},
                     {"--volume", "N", "channel volume 0..100 (default 100)", 0, 100},
                     {"--sustain", "", "hold the sustain pedal for the whole string"},
                     {"--loops", "N", "play the string N times; 0 repeats it until interrupted (default 1)", 0,
                      kTicks}},
         .description =
             "Plays a note string on MIDI output item I and waits until it ends.\n"
             "A note string is a comma-separated list of items: a note (C4, F#3, B-2, E, N60) or an instrument\n"
             "(I24), each optionally with a delay in front (30;E4) and a length after it (E4;100); a bare\n"
             "number sets the delay between the following notes. Example: \"E3,7,B3,E4,G#4,B4,E5;150\".",
         .run = runPlay},
    };
}

} // namespace fretlore::cli
