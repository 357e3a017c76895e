#include "app/commands/sound_commands.h"

#include "app/commands/live_run.h"
#include "app/commands/readers.h"
#include "app/playback.h"
#include "app/settings.h"
#include "chords/playback.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "sound/midi_stream.h"
#include "sound/note_string.h"
#include "sound/phrase.h"
#include "sound/qt/note_player.h"
#include "sound/qt/offline_render_service.h"
#include "sound/qt/system_midi_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <unistd.h>

namespace fretlore::cli {

namespace {

// A WAV render is bounded: at most this many seconds of stream (the release tail comes on top), and
// at most this much work, counted in stream events: every loop replays the whole buffer, and starting
// a pass costs about as much as 100 events. The second bound refuses a string of no length repeated
// without end; at the bound a render takes a few seconds.
constexpr std::uint64_t kMaxWavSeconds = 900;
constexpr std::uint64_t kMaxRenderedEvents = 2'000'000;
constexpr std::uint64_t kPassCostInEvents = 100;

// The synthesizer's work grows with the notes it strikes and the voices that sound at once, far more
// than with the stream's length: 2,730 one-tick notes a pass ring together through their release, and
// an organ or a string section held by the pedal keeps every voice it ever struck. A render is refused
// at once when its estimated processor time exceeds the budget. A voice counts from its note on to its
// note off or the pedal's release, plus a second of release; an instrument that dies away by itself
// (a piano, a guitar) counts for at most eight seconds however long it is held. The voice rate is the
// dearest of held renders measured per voice-second (strings 4.4 ms, organ 1.8 ms, piano 1.7 ms,
// guitar 1.1 ms, on a loaded machine) taken half as large again, so that whatever is accepted renders in
// well under 30 s; never more voices at once than the polyphony.
constexpr double kReleaseTailSeconds = 1.0;
constexpr double kDecayingVoiceSeconds = 8.0;
constexpr int kSynthVoices = 256;
constexpr double kRenderSecondsPerSoundSecond = 0.008;
constexpr double kRenderSecondsPerVoiceSecond = 0.0065;
constexpr double kRenderSecondsPerNote = 0.0013;
constexpr double kRenderBudgetSeconds = 20.0;

// A render that takes longer than this shows its progress on a terminal.
constexpr qint64 kProgressAfterMs = 2000;

// Longest wait for the release tails after a live play on the built-in synthesizer.
constexpr qint64 kMaxReleaseMs = 3000;


// True when the stream writes to a terminal (not a pipe, a file or a string).
bool isTerminal(const QTextStream& stream)
{
    const auto* file = qobject_cast<const QFile*>(stream.device());
    return file != nullptr && file->handle() >= 0 && ::isatty(file->handle()) == 1;
}

// "rendering out.wav: 42%" on one line of a terminal, rewritten in place and removed at the end.
class RenderProgress {
public:
    RenderProgress(QTextStream& err, QString file, std::uint64_t expectedFrames)
        : err_(err), file_(std::move(file)), expected_(std::max<std::uint64_t>(expectedFrames, 1)),
          terminal_(isTerminal(err))
    {
        clock_.start();
    }
    ~RenderProgress() { clear(); }
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

    void update(std::uint64_t frames)
    {
        if (!terminal_ || clock_.elapsed() < kProgressAfterMs)
            return;
        const int percent = static_cast<int>(std::min<std::uint64_t>(frames * 100 / expected_, 99));
        if (percent == shown_)
            return;
        shown_ = percent;
        err_ << "\rfretlore: rendering " << file_ << ": " << percent << "%";
        err_.flush();
    }
    void clear()
    {
        if (shown_ < 0)
            return;
        shown_ = -1;
        err_ << "\r\033[K";
        err_.flush();
    }

private:
    QTextStream& err_;
    QString file_;
    std::uint64_t expected_;
    bool terminal_;
    QElapsedTimer clock_;
    int shown_ = -1;
};

struct PlayOptions {
    QString text;
    int item = 0;
    bool events = false;
    QString wav;
    sound::PlayerSettings settings;
    quint64 loops = 1;
};

// The player's settings must be those the stream was built under.
void configure(NotePlayer& player, const PlayOptions& o)
{
    sound::PlayerSettings settings = o.settings;
    settings.loops = static_cast<std::uint32_t>(o.loops);
    player.setSettings(settings);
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

// Renders straight into the file, which is created before the first sample and put in place only
// when complete.
int renderWav(const PlayOptions& o, sound::StreamBuffer stream, std::uint64_t streamTicks, QTextStream& err)
{
    sound::OfflineRenderService service;
    sound::WavFileWriter writer(o.wav, service.sampleRate());
    if (!writer.open())
        return fail(err, QStringLiteral("cannot write %1: %2").arg(quoted(o.wav), writer.errorString()), kRunFailure);
    service.setSink(
        [&writer](const std::int16_t* samples, std::size_t count) { return writer.append(samples, count); });
    RenderProgress progress(err, o.wav,
                            streamTicks * static_cast<std::uint64_t>(service.sampleRate()) / sound::kTicksPerSecond);
    service.setProgress([&progress](std::uint64_t frames) { progress.update(frames); });

    NotePlayer player(&service);
    configure(player, o);
    const bool started = player.play(std::move(stream));
    if (started)
        waitUntilClosed(player, false);
    progress.clear();
    if (service.sinkFailed())
        return fail(err, QStringLiteral("cannot write %1: %2").arg(quoted(o.wav), writer.errorString()), kRunFailure);
    if (!started) {
        const QString why = service.errorString().isEmpty()
                                ? QStringLiteral("the built-in synthesizer could not render it")
                                : service.errorString();
        return fail(err, QStringLiteral("cannot render the note string: %1").arg(why), kRunFailure);
    }
    if (!writer.finish())
        return fail(err, QStringLiteral("cannot write %1: %2").arg(quoted(o.wav), writer.errorString()), kRunFailure);
    return kSuccess;
}

int playLive(const PlayOptions& o, sound::StreamBuffer stream, QTextStream& err)
{
    sound::SystemMidiService* service = sound::systemMidiService();
    const QStringList outputs = service->outputNames();
    if (o.item >= outputs.size()) {
        const QString which =
            outputs.size() == 1
                ? QStringLiteral("the only output is 0, %1").arg(outputs.first())
                : QStringLiteral("the outputs are 0 to %1 (see `fretlore devices`)").arg(outputs.size() - 1);
        return fail(err, formatMessage(QStringLiteral("there is no MIDI output %1; %2"), o.item, which));
    }
    NotePlayer player(service);
    configure(player, o);
    player.setDevice(o.item - 1);
    if (!player.outputAvailable()) {
        return fail(
            err, formatMessage(QStringLiteral("the MIDI output %1 (%2) cannot be opened"), o.item, outputs.at(o.item)),
            kRunFailure);
    }
    InterruptGuard guard;
    if (!player.play(std::move(stream))) {
        return fail(err,
                    formatMessage(QStringLiteral("the MIDI output %1 (%2) did not play the string"), o.item,
                                  outputs.at(o.item)),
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

int runEvents(const PlayOptions& o, const sound::ParsedNotes& notes, QTextStream& out, QTextStream& err);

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
    return runEvents(o, sound::parseNoteString(o.text.toStdString(), o.settings), out, err);
}

// What the window hands the player for one kind of sound, with the player properties it sets.
int runSound(const Arguments& args, QTextStream& out, QTextStream& err)
{
    const QString kind = *args.positional("KIND");
    const QString argument = *args.positional("ARGUMENT");
    PlayOptions o;
    o.events = args.flag("--events");
    if (const auto wav = args.value("--wav")) {
        if (wav->isEmpty())
            return fail(err, QStringLiteral("--wav needs a file name"));
        o.wav = *wav;
    }
    // What the window plays with before any setting is changed.
    const SoundSettings window;
    sound::PlayerSettings base;
    base.instrument = static_cast<int>(args.number("--instrument").value_or(window.instrument));
    if (const auto volume = args.number("--volume"))
        base.volume = static_cast<int>(*volume);

    auto model = [&args] { return readNeckArguments(args).model(); };
    PlayRequest request;
    if (kind == QLatin1String("chord")) {
        if (args.value("--pad") || args.value("--octaves") || args.value("--pattern"))
            return fail(err, QStringLiteral("sound chord takes --tuning, --fretboard and --interval"));
        const Voicing voicing = readVoicingArgument(argument, kOctaveFrets - 1);
        const int interval =
            static_cast<int>(args.number("--interval").value_or(chordIntervalTicks(window.chordInterval)));
        request = strumRequest(chordNotes(model(), voicing), interval, base);
    } else if (kind == QLatin1String("sequence")) {
        if (args.value("--pad") || args.value("--tuning") || args.value("--fretboard") || args.value("--capo"))
            return fail(err, QStringLiteral("sound sequence takes --octaves, --pattern and --interval"));
        const NoteList notes = readNoteListArgument(argument, readNaming(args));
        const int interval =
            static_cast<int>(args.number("--interval").value_or(noteIntervalTicks(window.noteInterval)));
        if (interval < 10)
            return fail(err, QStringLiteral("--interval of a sequence must lie between 10 and 150"));
        PlayPattern pattern = static_cast<PlayPattern>(window.pattern);
        if (const auto name = args.value("--pattern")) {
            const auto known =
                std::find_if(kPlayPatternNames.begin(), kPlayPatternNames.end(), [&name](std::string_view candidate) {
                    return name->compare(toQString(candidate), Qt::CaseInsensitive) == 0;
                });
            if (known == kPlayPatternNames.end())
                return fail(err, QStringLiteral("unknown pattern %1; the patterns are up, down, up-down and down-up")
                                     .arg(quoted(*name)));
            pattern = static_cast<PlayPattern>(known - kPlayPatternNames.begin());
        }
        const int octaves = static_cast<int>(args.number("--octaves").value_or(window.octaves + 1));
        request = runRequest(runNotes(notes, octaves, pattern), interval, base);
    } else if (kind == QLatin1String("pad")) {
        if (args.value("--interval") || args.value("--octaves") || args.value("--pattern"))
            return fail(err, QStringLiteral("sound pad takes --pad, --tuning and --fretboard"));
        const Voicing voicing = readVoicingArgument(argument, kOctaveFrets - 1);
        request = padRequest(chordNotes(model(), voicing), static_cast<int>(args.number("--pad").value_or(0)), base);
        // The window repeats the pad until it is stopped; a print or a render shows one pass.
        request.settings.loops = 1;
    } else {
        return fail(err, QStringLiteral("unknown sound %1; the sounds are chord, sequence and pad").arg(quoted(kind)));
    }
    if (request.phrase.empty())
        return fail(err, QStringLiteral("%1 sounds no note; nothing to play").arg(quoted(argument)));
    o.text = toQString(sound::noteString(request.phrase));
    o.settings = request.settings;
    o.loops = request.settings.loops;
    if (!o.events && o.wav.isEmpty()) {
        out << o.text << '\n';
        out.flush();
        return kSuccess;
    }
    return runEvents(o, sound::phraseEvents(request.phrase, request.settings), out, err);
}

// Prints, renders or plays the events of o.text.
int runEvents(const PlayOptions& o, const sound::ParsedNotes& notes, QTextStream& out, QTextStream& err)
{
    if (notes.events.empty())
        return fail(err, formatMessage(QStringLiteral("the note string %1 yields no event; nothing to play"), quoted(o.text)));
    bool cut = false;
    sound::StreamBuffer buffer = sound::buildStream(notes, o.settings, &cut);

    // Every bound is checked before anything is printed or rendered.
    const std::uint64_t once = sound::streamLength(buffer);
    if (!o.wav.isEmpty()) {
        const std::uint64_t limit = kMaxWavSeconds * sound::kTicksPerSecond;
        const QString played =
            o.loops == 1 ? QStringLiteral("played once") : formatMessage(QStringLiteral("played %1 times"), o.loops);
        if (once > limit / o.loops)
            return fail(err, formatMessage(QStringLiteral("the string %1 lasts longer than %2 s, the most that --wav "
                                                          "writes"),
                                           played, kMaxWavSeconds));
        if (buffer.size() + kPassCostInEvents > kMaxRenderedEvents / o.loops)
            return fail(err, formatMessage(QStringLiteral("the string %1 is more work than --wav takes on (at most %2 "
                                                          "events in all, counting %3 for each pass)"),
                                           played, kMaxRenderedEvents, kPassCostInEvents));
        const double loops = static_cast<double>(o.loops);
        const double soundSeconds = static_cast<double>(once) * loops / sound::kTicksPerSecond;
        const sound::SoundingLoad load = sound::soundingLoad(buffer, kReleaseTailSeconds, kSynthVoices, kDecayingVoiceSeconds);
        const double seconds = soundSeconds * kRenderSecondsPerSoundSecond +
                               load.voiceSeconds * loops * kRenderSecondsPerVoiceSecond +
                               static_cast<double>(load.notes) * loops * kRenderSecondsPerNote;
        if (seconds > kRenderBudgetSeconds)
            return fail(err,
                        formatMessage(QStringLiteral("the string %1 is more sound than --wav renders: %2 notes "
                                                     "ringing %3 s in all would take about %4 s to render, the "
                                                     "budget is %5 s"),
                                      played, QString::number(static_cast<double>(load.notes) * loops, 'f', 0),
                                      QString::number(load.voiceSeconds * loops, 'f', 0),
                                      QString::number(seconds, 'f', 0), QString::number(kRenderBudgetSeconds, 'f', 0)));
    }

    if (o.events) {
        for (const sound::StreamEvent& e : buffer)
            out << QString::fromStdString(sound::eventLine(e)) << '\n';
        out.flush();
    }
    const std::size_t keptEvents = buffer.size();
    auto app = ensureApplication();
    int status = kSuccess;
    if (!o.wav.isEmpty())
        status = renderWav(o, std::move(buffer), once * o.loops, err);
    else if (!o.events)
        status = playLive(o, std::move(buffer), err);
    // A failure's one line says what went wrong; the cut matters only for a result that exists.
    if (cut && status == kSuccess)
        err << "fretlore: the note string needs more than the " << sound::kMaxStreamEvents
            << " events of one stream; it was cut to " << keptEvents << " events, every kept note with its end\n";
    return status;
}

} // namespace

int renderPhraseWav(const sound::Phrase& phrase, const sound::PlayerSettings& settings, const QString& file,
                    QTextStream& out, QTextStream& err)
{
    PlayOptions o;
    o.text = QString::fromStdString(sound::noteString(phrase));
    o.wav = file;
    o.settings = settings;
    return runEvents(o, sound::phraseEvents(phrase, settings), out, err);
}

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
        {.name = "sound",
         .summary = "The note string the window plays for a strummed chord, a scale or arpeggio run, or the synth pad.",
         .positionals = {{"KIND", false, false}, {"ARGUMENT", false, true}},
         .options = {{"--tuning", "T", kTuningHelp},
                     kCapoOption,
                     kNamesOption,
                     {"--fretboard", "N", "fretboard type 0 to 8 (default 0), for the default tuning", 0, 8},
                     {"--interval", "N",
                      "ticks of 10 ms between notes: a chord 0..150 (default 7), a sequence 10..150 (default 20)", 0,
                      150},
                     {"--octaves", "N", "octaves of a sequence, 1 to 3 (default 3)", 1, 3},
                     {"--pattern", "P", "up, down, up-down or down-up (default up-down)"},
                     {"--pad", "I", "item of the synth sound list, 0 (WarmPad, default) to 13", 0, 13},
                     {"--instrument", "N", "General MIDI program for --events and --wav (default 24, nylon guitar)", 0,
                      sound::kLastInstrument},
                     {"--volume", "N", "channel volume 0..100 for --events and --wav (default 100)", 0, 100},
                     {"--events", "", "print the stream as `fretlore play --events` does"},
                     {"--wav", "FILE", "render it as `fretlore play --wav` does"}},
         .description = "sound chord LINE: LINE is a voicing line, lowest string first (\"x 3 2 0 1 0\"); strummed.\n"
                        "sound sequence NOTES: a comma-separated note list played over 1 to 3 octaves in a pattern.\n"
                        "sound pad LINE: the synth pad holding the voicing (one pass; the window repeats it).\n"
                        "Prints the note string; --events and --wav use the player properties the window sets for it.",
         .run = runSound},
    };
}

} // namespace fretlore::cli
