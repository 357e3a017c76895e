// The note-string player's own work before a sound starts: parsing and building the stream buffer
// happen on the UI thread between the key press and the first note. And `fretlore play --wav`, whose
// time must grow linearly with the length of the sound.
//   cmake --build <build> --target bench_sound && <build>/bench_sound

#include "app/cli.h"
#include "sound/midi_stream.h"
#include "sound/note_string.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <string>

using namespace fretlore::sound;

// A scale over three octaves, up and down: the longest string the playback makes (43 notes).
// Budget: 50 us.
static void BM_ParseAndBuildScale(benchmark::State& state)
{
    const std::string text = "C4,20,D4,E4,F4,G4,A4,B4,C5,D5,E5,F5,G5,A5,B5,C6,D6,E6,F6,G6,A6,B6,C7,B6,A6,G6,F6,E6,"
                             "D6,C6,B5,A5,G5,F5,E5,D5,C5,B4,A4,G4,F4,E4,D4,C4;150";
    PlayerSettings settings;
    settings.duration = 20;
    for (auto _ : state) {
        StreamBuffer buffer = buildStream(parseNoteString(text, settings), settings);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_ParseAndBuildScale)->Unit(benchmark::kMicrosecond);

// A string that fills the whole 65,535-byte buffer. Budget: 5 ms.
static void BM_ParseAndBuildFullBuffer(benchmark::State& state)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "C4;30,10,";
    const PlayerSettings settings;
    for (auto _ : state) {
        StreamBuffer buffer = buildStream(parseNoteString(text, settings), settings);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_ParseAndBuildFullBuffer)->Unit(benchmark::kMicrosecond);

// One note of 50 s rendered N times into a WAV file: 50 s of sound (budget 2 s) and 900 s, the most
// that --wav writes (budget 60 s). The time per second of sound stays the same.
static void BM_RenderWav(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.wav"));
    const QString loops = QString::number(state.range(0));
    for (auto _ : state) {
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        const int status = fretlore::cli::dispatch({QStringLiteral("play"), QStringLiteral("--wav"), path,
                                                    QStringLiteral("--loops"), loops, QStringLiteral("C4;5000")},
                                                   out, err);
        if (status != 0) {
            err.flush();
            state.SkipWithError(errText.toStdString().c_str());
            break;
        }
    }
    state.counters["sound_s"] = static_cast<double>(50 * state.range(0));
    state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / 1e6;
}
BENCHMARK(BM_RenderWav)->Arg(1)->Arg(18)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
