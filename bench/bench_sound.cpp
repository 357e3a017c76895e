// The note-string player's own work before a sound starts: parsing and building the stream buffer
// happen on the UI thread between the key press and the first note.
//   cmake --build <build> --target bench_sound && <build>/bench_sound

#include "sound/midi_stream.h"
#include "sound/note_string.h"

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

BENCHMARK_MAIN();
