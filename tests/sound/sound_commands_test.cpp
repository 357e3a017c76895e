/*
 * Runs the play, sound and devices commands of the command line and checks their exit status,
 * standard output and standard error. The --events output is compared with what buildStream and
 * eventLine give for the same string and settings. WAV renderings are read back and timed three
 * ways: by the first frame that differs from a rendering without the later note, by peak levels,
 * and by the spectral-flux onsets of noteOnsetsMs. Status 0 is success, 2 a refused command line
 * or string, and 1 a failure while writing the file.
 */
#include "command_run.h"
#include "onsets.h"
#include "play_text.h"
#include "wav_reader.h"

#include "app/commands/sound_commands.h"
#include "sound/midi_stream.h"
#include "sound/note_string.h"
#include "sound/qt/note_player.h"
#include "sound/qt/offline_render_service.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fretlore::cli {
namespace {

using fretlore::test_support::changeSettings;
using fretlore::test_support::CommandRun;
using fretlore::test_support::playText;

CommandRun play(const QStringList& args)
{
    // Runs the registered "play" command with args and captures its status, out and err.
    return fretlore::test_support::runCommand(fretlore::test_support::named("play"), args);
}

QString expectedLines(const std::string& text, const sound::PlayerSettings& s = {})
{
    // Each StreamEvent becomes one printed line in stream order, so the string must be parsed
    // under the same settings the command is given.
    QString lines;
    for (const sound::StreamEvent& e : sound::buildStream(sound::parseNoteString(text, s), s))
        lines += QString::fromStdString(sound::eventLine(e)) + QLatin1Char('\n');
    return lines;
}

TEST(PlayCommand, EventsOfC4)
{
    const CommandRun r = play({"--events", "C4"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The first column is the tick offset from the previous line, not an absolute tick. The set-up
    // words all sit at offset 0, and the closing line comes 50 ticks later, at the end of the
    // default-length note.
    EXPECT_EQ(r.out, QStringLiteral("0\t0x400079b0\n0\t0x000079b9\n0\t0x000064b0\n0\t0x000065b0\n0\t0x000c06b0\n"
                                    "0\t0x007f64b0\n0\t0x007f65b0\n0\t0x00400ab0\n0\t0x00400ab9\n0\t0x000001b0\n"
                                    "0\t0x007f07b0\n0\t0x007f07b9\n0\t0x000040b0\n0\t0x00005bb0\n0\t0x00005db0\n"
                                    "0\t0x000000c0\n0\t0x007f3090\n50\t0x00003090\n"));
}

TEST(PlayCommand, EventsOfTheEdgeCases)
{
    sound::PlayerSettings hundred;
    hundred.duration = 100;
    struct Case {
        QStringList args;
        std::string text;
        sound::PlayerSettings settings;
    };
    // Each row's arguments must print the same lines as the written text parsed under the row's
    // settings. This shows that spaced, lower-case input and a string split over several arguments
    // parse as the written form.
    for (const Case& c : std::vector<Case>{
             {{"c # 5 ; 1 0 0"}, "C#5;100", {}},
             {{"B-4"}, "B-4", {}},
             {{"G10"}, "G10", {}},
             {{"N60"}, "N60", {}},
             {{"I24,C4"}, "I24,C4", {}},
             {{"C4,E,G"}, "C4,E,G", {}},
             {{"C4,30,E,G"}, "C4,30,E,G", {}},
             {{"C4;20,D4"}, "C4;20,D4", {}},
             {{"C4,,D4"}, "C4,,D4", {}},
             {{"E3,7,B3,E4", "--duration", "100"}, "E3,7,B3,E4", hundred},
             {{"C4,", "E4,", "G4"}, "C4,E4,G4", {}}, // an unquoted string arrives in pieces
         }) {
        const CommandRun r = play(QStringList{"--events"} + QStringList(c.args));
        EXPECT_EQ(r.status, 0) << c.text;
        EXPECT_EQ(r.out, expectedLines(c.text, c.settings)) << c.text;
    }
    // The worked example, written out: ons at 0, 7, 14 and offs 100 ticks later.
    EXPECT_TRUE(play({"--events", "--duration=100", "E3,7,B3,E4"})
                    .out.endsWith("0\t0x000000c0\n0\t0x007f2890\n7\t0x007f2f90\n7\t0x007f3490\n"
                                  "86\t0x00002890\n7\t0x00002f90\n7\t0x00003490\n"));
}

TEST(PlayCommand, OptionsSetThePlayersProperties)
{
    const CommandRun r =
        play({"--events", "--instrument", "24", "--volume", "50", "--sustain", "--duration", "80", "C4"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Both runs below give 18 lines, so the same indices pick the same slots in each stream.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[10], "0\t0x003f07b0"); // volume 50 % = 63
    EXPECT_EQ(lines[12], "0\t0x007f40b0"); // sustain on
    EXPECT_EQ(lines[15], "0\t0x000018c0"); // program 24
    EXPECT_EQ(lines[17], "80\t0x00003090");

    // A percussion sound plays its key on the drum channel.
    const QStringList drum = play({"--events", "--instrument", "131", "C4"}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(drum.size(), 18);
    // With instrument 131 the note on sits on the drum channel.
    EXPECT_EQ(drum[16], "0\t0x007f2699");
}

TEST(PlayCommand, StringWithoutEventsPrintsNothingAndFails)
{
    // No string here yields an event: invalid notes, notes above the range, empty or blank text,
    // and an invalid note whose only other item is a bare delay. Each prints nothing and exits
    // with status 2.
    for (const char* text : {"Bb4", "G#10", "C11", "N128", "", "   ", "H4,30"}) {
        const CommandRun r = play({"--events", text});
        EXPECT_EQ(r.status, 2) << text;
        EXPECT_TRUE(r.out.isEmpty()) << text;
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << text;
    }
}

// n organ notes struck half a second apart, each half a second long.
QString organRun(int n)
{
    QStringList notes;
    for (int i = 0; i < n; ++i)
        notes << QStringLiteral("%1N%2").arg(i ? QStringLiteral("50;") : QString()).arg(36 + i % 48);
    return notes.join(u',');
}

// n notes struck together, each held `ticks`.
QString organChord(int n, int ticks)
{
    QStringList notes;
    for (int i = 0; i < n; ++i)
        notes << QStringLiteral("%1N%2;%3").arg(i ? QStringLiteral("0;") : QString()).arg(36 + i).arg(ticks);
    return notes.join(u',');
}

TEST(PlayCommand, BadCommandLines)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("x.wav");
    // Each row must be refused with status 2 and one error line before any WAV file is created.
    // The last two are well-formed strings refused for the organ voices they would hold.
    for (const QStringList& args : std::vector<QStringList>{
             {},
             {"--events"},
             {"--volume", "101", "C4"},
             {"--volume", "loud", "C4"},
             {"--instrument", "175", "C4"},
             {"--duration", "-1", "C4"},
             {"--loops", "x", "C4"},
             {"--device", "-1", "C4"},
             {"--bogus", "C4"},
             {"--wav"},
             {"--sustain=1", "C4"},
             {"--loops", "0", "--wav", wav, "C4"},
             {"--device", "9999", "C4"}, // no such output: refused before anything opens
             // Held organ voices pile up: 240 short notes under the pedal would take minutes to render.
             {"--wav", wav, "--sustain", "--instrument", "19", organRun(240)},
             // 55 organ notes held for 80 s.
             {"--wav", wav, "--instrument", "19", organChord(55, 8000)},
         }) {
        const CommandRun r = play(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    // No run left the file behind, including those that named it.
    EXPECT_FALSE(QFileInfo::exists(wav));
}

TEST(PlayCommand, HelpDescribesTheCommand)
{
    // --help after the string still prints the usage and exits 0.
    const CommandRun r = play({"C4", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.startsWith("usage: fretlore play STRING"));
    EXPECT_TRUE(r.out.contains("--wav FILE"));
}

// The first frame from which two recordings differ: where the note that only one of them has starts.
std::size_t firstDifference(const sound::testing::Wav& a, const sound::testing::Wav& b)
{
    // Compares only the common prefix. Halving the sample index gives the frame, since a stereo
    // frame holds two samples.
    const auto n = std::min(a.samples.size(), b.samples.size());
    const auto at =
        std::mismatch(a.samples.begin(), a.samples.begin() + static_cast<std::ptrdiff_t>(n), b.samples.begin());
    return static_cast<std::size_t>(at.first - a.samples.begin()) / 2;
}

// Returns the largest absolute sample of either channel over frames from up to to, stopping at the
// end of the samples.
int peak(const sound::testing::Wav& w, std::size_t from, std::size_t to)
{
    int p = 0;
    for (std::size_t i = 2 * from; i < 2 * to && i < w.samples.size(); ++i)
        p = std::max(p, std::abs(static_cast<int>(w.samples[i])));
    return p;
}

TEST(PlayCommand, WavNoteOnsetsLieOnTheirTicks)
{
    QTemporaryDir dir;
    auto renderTo = [&dir](const QString& name, const QString& text) {
        const QString path = dir.filePath(name);
        const CommandRun r = play({"--wav", path, text});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        const auto wav = sound::testing::readWav(path);
        EXPECT_TRUE(wav.has_value()) << name.toStdString();
        return wav.value_or(sound::testing::Wav{});
    };
    // The notes fall on ticks 0, 50 and 100, which is 0, 500 and 1000 ms at 10 ms a tick. G4, held
    // for 150 ticks, ends at 2500 ms.
    const sound::testing::Wav full = renderTo("full.wav", "C4,50,E4,G4;150");
    ASSERT_EQ(full.channels, 2);
    ASSERT_EQ(full.bits, 16);
    ASSERT_GT(full.sampleRate, 0);
    const std::size_t perMs = static_cast<std::size_t>(full.sampleRate) / 1000;
    // The last note ends at 2.5 s; the release tail follows it.
    EXPECT_GE(full.frames(), 2500 * perMs);

    // Onset of the first note: the first sound in the file.
    const auto firstSound =
        std::find_if(full.samples.begin(), full.samples.end(), [](std::int16_t v) { return v != 0; });
    // The index of the first nonzero sample, halved to a frame.
    const std::size_t onset0 = static_cast<std::size_t>(firstSound - full.samples.begin()) / 2;
    // Onsets of the later notes: where the file first departs from the rendering of the notes before.
    const std::size_t onset1 = firstDifference(full, renderTo("c.wav", "C4"));
    const std::size_t onset2 = firstDifference(full, renderTo("ce.wav", "C4,50,E4"));

    const std::size_t expected[] = {0, 500 * perMs, 1000 * perMs};
    const std::size_t measured[] = {onset0, onset1, onset2};
    for (int i = 0; i < 3; ++i) {
        // Adding 2 ms to the measured side keeps the unsigned arithmetic from going below zero for
        // the note at frame 0. Together the two checks allow 2 ms either way.
        EXPECT_GE(measured[i] + 2 * perMs, expected[i]) << "note " << i << " at frame " << measured[i];
        EXPECT_LE(measured[i], expected[i] + 2 * perMs) << "note " << i << " at frame " << measured[i];
        // And a note really starts there: the level rises well above what came before.
        const std::size_t at = expected[i];
        // Compares the peak from 10 ms to 2 ms before the note with the peak over the first 20 ms
        // after it. The first note has nothing before it, so it only needs a peak above 100.
        const int before = at >= 10 * perMs ? peak(full, at - 10 * perMs, at - 2 * perMs) : 0;
        EXPECT_GT(peak(full, at, at + 20 * perMs), 3 * before / 2 + 100) << "note " << i;
    }
}

TEST(PlayCommand, SilentStringWritesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("silent.wav");
    // Both items are invalid notes, so no event results and no file is made.
    const CommandRun r = play({"--wav", path, "Bb4,H4"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.startsWith("fretlore: "));
    EXPECT_TRUE(r.err.contains("no event"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(PlayCommand, UnwritableWavFails)
{
    const CommandRun r = play({"--wav", "/nonexistent-dir/out.wav", "C4"});
    // A write failure gives status 1, unlike the refused inputs, and its message carries the
    // system error text.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("fretlore: cannot write \"/nonexistent-dir/out.wav\": No such file or directory"))
        << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists("/nonexistent-dir/out.wav"));
}

TEST(PlayCommand, TheWavFileHoldsWhatTheRendererRecords)
{
    // The file is written as the sound is rendered; it must hold the same samples as a recording
    // kept in memory, release tail included.
    QTemporaryDir dir;
    const QString path = dir.filePath("loops.wav");
    const QString text = QStringLiteral("C4,E4;30,20,I24,G3;40");
    // Two loops and a program change mid-string. The file must match, sample for sample, what the
    // offline service records in memory under the same settings.
    const CommandRun r = play({"--wav", path, "--loops", "2", text});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << "no progress line when standard error is no terminal";
    const auto wav = sound::testing::readWav(path);
    ASSERT_TRUE(wav.has_value());

    sound::OfflineRenderService service;
    NotePlayer player(&service);
    changeSettings(player, [](sound::PlayerSettings& s) { s.loops = 2; });
    ASSERT_TRUE(playText(player, text));
    for (int i = 0; i < 1000 && player.isPlaying(); ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(player.isPlaying());
    // The rate must match too, or equal samples would play back at another speed.
    EXPECT_EQ(wav->sampleRate, service.sampleRate());
    EXPECT_EQ(wav->samples, service.recording());
}

TEST(PlayCommand, ALongStringIsCutAndSaysSo)
{
    QString text;
    // 3000 repeats of two notes give 6000 notes. The run expects their events to exceed
    // kMaxStreamEvents and be cut.
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("C4,E4,");
    const CommandRun r = play({"--events", text});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("was cut")) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_LE(lines.size(), static_cast<qsizetype>(sound::kMaxStreamEvents));
    // The last events are note offs: nothing is left sounding.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\t0x0000(30|34)90$")).match(lines.last()).hasMatch())
        << lines.last().toStdString();

    // When the command fails, its error is the one line: the cut is no news without a result.
    const CommandRun failed = play({"--wav", "/proc/x.wav", text});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err.count('\n'), 1) << failed.err.toStdString();
    EXPECT_FALSE(failed.err.contains("was cut")) << failed.err.toStdString();
}

CommandRun sound(const QStringList& args)
{
    // Runs the registered "sound" command with args.
    return fretlore::test_support::runCommand(fretlore::test_support::named("sound"), args);
}

TEST(SoundCommand, PrintsTheStringTheWindowPlays)
{
    struct Case {
        QStringList args;
        QString out;
    };
    // Chord shapes strum as notes 7 ticks apart and end in a trailing comma. Sequences put a
    // 20-tick delay after the first note and give the last note length 150. Pads start with an
    // instrument item and hold for 20000 ticks. In the "#F,Bb" row, Bb prints as A#.
    const Case cases[] = {
        {{"chord", "0 2 2 1 0 0"}, "E3,7,B3,E4,G#4,B4,E5,\n"},
        {{"chord", "x x x x x 0"}, "E5,7,\n"},
        {{"chord", "--interval", "0", "x", "3", "2", "0", "1", "0"}, "C4,0,E4,G4,C5,E5,\n"},
        {{"chord", "--tuning", "row:16", "0 x x x x x"}, "D3,7,\n"},
        {{"sequence", "C,D,E,F,G,A,B", "--octaves", "1"}, "C4,20,D4,E4,F4,G4,A4,B4,C5,B4,A4,G4,F4,E4,D4,C4;150\n"},
        {{"sequence", "C,D,E,F,G,A,B", "--octaves=1", "--pattern", "up"}, "C4,20,D4,E4,F4,G4,A4,B4;150\n"},
        {{"sequence", "G", "--octaves", "1", "--pattern", "up", "--interval", "30"}, "30,G3;150\n"},
        {{"sequence", "#F,Bb", "--octaves", "1", "--pattern", "down"}, "F#4,20,A#3,F#3;150\n"},
        {{"pad", "0 2 2 1 0 0"}, "i89,E3,B3,E4,G#4,B4,E5;20000\n"},
        {{"pad", "--pad", "13", "x x x x x 0"}, "i99,E5;20000\n"},
    };
    for (const Case& c : cases) {
        const CommandRun r = sound(c.args);
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
    }
    // Seven notes over three octaves: 22 up and 21 down, or 21 upwards only.
    EXPECT_EQ(sound({"sequence", "C,D,E,F,G,A,B"}).out.count(','), 43);
    EXPECT_EQ(sound({"sequence", "C,D,E,F,G,A,B", "--pattern", "up"}).out.count(','), 21);
}

TEST(SoundCommand, EventsWithThePlayersPropertiesForThatSound)
{
    sound::PlayerSettings strum;
    strum.instrument = 24;
    strum.duration = 100;
    strum.sustain = true;
    // The strum plays with instrument 24, duration 100 and sustain, so its lines must match the
    // text parsed under exactly those settings.
    EXPECT_EQ(sound({"chord", "0 2 2 1 0 0", "--events"}).out, expectedLines("E3,7,B3,E4,G#4,B4,E5,", strum));

    sound::PlayerSettings run;
    run.instrument = 24;
    run.duration = 20;
    EXPECT_EQ(sound({"sequence", "G", "--octaves", "1", "--pattern", "up", "--events"}).out,
              expectedLines("20,G3;150", run));

    sound::PlayerSettings pad;
    pad.instrument = 24;
    pad.sustain = true;
    // The pad's own instrument item follows instrument 24 in the stream, while sustain stays on
    // from the settings.
    EXPECT_EQ(sound({"pad", "x x x x x 0", "--events"}).out, expectedLines("i89,E5;20000", pad));
}

TEST(SoundCommand, WavRenderingsStartTheirNotesAtTheIntervals)
{
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        std::size_t notes;
        int intervalMs;
    };
    // The default strum of the open C major shape, and the C major scale up and down over three
    // octaves at the default note interval.
    const Case cases[] = {
        {{"chord", "x 3 2 0 1 0"}, 5, 70},
        {{"sequence", "C,D,E,F,G,A,B"}, 43, 200},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("%1.wav").arg(c.notes));
        const CommandRun r = sound(c.args + QStringList{"--wav", path});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const auto wav = sound::testing::readWav(path);
        ASSERT_TRUE(wav.has_value());
        const std::vector<int> onsets = sound::testing::noteOnsetsMs(*wav);
        // The onset count must match before any timing is checked. noteOnsetsMs places each onset
        // to within 5 ms.
        ASSERT_EQ(onsets.size(), c.notes) << c.args.join(' ').toStdString();
        // The first note is heard from the file's start, when the analysis window only half covers
        // it; from the second note on, each lies a whole number of intervals after the second, so
        // that no interval can be off without the rest drifting with it.
        EXPECT_LE(onsets[0], 15);
        EXPECT_NEAR(onsets[1] - onsets[0], c.intervalMs, 15);
        // Multiples of the interval are measured from the second onset to within 5 ms. For 43
        // notes the last lies 41 × 200 = 8200 ms after the second.
        for (std::size_t i = 2; i < onsets.size(); ++i)
            EXPECT_NEAR(onsets[i] - onsets[1], static_cast<int>(i - 1) * c.intervalMs, 5)
                << c.args.join(' ').toStdString() << ", note " << i;
    }
}

TEST(SoundCommand, BadCommandLines)
{
    const QStringList cases[] = {
        {"chord", "x x x x x x"},
        {"chord", "0 2 a"},
        {"chord", "0 0 0 0 0 0 0 0"},
        {"chord", "25"},
        {"sequence", "C,H"},
        {"sequence", "C", "--interval", "5"},
        {"sequence", "C", "--octaves", "4"},
        {"sequence", "C", "--pattern", "sideways"},
        {"sequence", "C", "--pad", "1"},
        {"pad", "0", "--pad", "14"},
        {"strum", "0 2 2 1 0 0"},
        {"chord"},
    };
    // Each row is refused with status 2, nothing on standard output and a single error line.
    for (const QStringList& args : cases) {
        const CommandRun r = sound(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("fretlore: ")) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST(DevicesCommand, ListsTheBuiltInSynthesizerFirst)
{
    QString outText, errText;
    // The command is called directly with string-backed streams. QTextStream buffers its writes,
    // so each stream is flushed before its string is read.
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(fretlore::test_support::named("devices")({}, out, err), 0);
    out.flush();
    EXPECT_TRUE(outText.startsWith("Built-in synthesizer\n"));
    EXPECT_TRUE(errText.isEmpty());

    outText.clear();
    // An extra argument is refused with status 2 and an error on err.
    EXPECT_EQ(fretlore::test_support::named("devices")({"extra"}, out, err), 2);
    err.flush();
    EXPECT_TRUE(errText.startsWith("fretlore: "));
    EXPECT_EQ(fretlore::test_support::named("devices")({"--help"}, out, err), 0);
    out.flush();
    EXPECT_TRUE(outText.startsWith("usage: fretlore devices"));
}

} // namespace
} // namespace fretlore::cli
