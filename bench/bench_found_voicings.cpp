// "Chords +" in a tuning the stored charts do not cover: one chart found by the chart rules on the
// strings and notes of the neck, before its cache holds it (the walk over every string, the rules and
// the ranking), and a selection once the cache holds it.
//
// Budget: one chart < 5 ms (the first click on a chord in a new tuning must still feel immediate);
// a cached selection < 1 ms, as on "Chords".
// Run: build/bench_found_voicings --benchmark_min_time=0.5s

#include "chords/chart_maker.h"
#include "chords/chart_store.h"
#include "chords/positions.h"
#include "fretboard/model.h"

#include <benchmark/benchmark.h>

namespace {

using namespace fretlore;

void oneChart(benchmark::State& state, std::string_view tuning, int board, std::string_view key, std::string_view root)
{
    const ChartNeck neck = ChartNeck::of(Tuning::parse(tuning), board);
    const ChartChord chord = chartChord(key, root);
    ChartRanking ranking;
    ranking.fifthBelowFollowsItsShape = true;
    std::size_t voicings = 0;
    for (auto _ : state) {
        const NeckSections sections = neckChartSections(chord, neck, ranking);
        voicings = sections[0].size() + sections[1].size() + sections[2].size();
        benchmark::DoNotOptimize(sections);
    }
    state.counters["voicings"] = static_cast<double>(voicings);
}

// The seven-string neck has the most strings to walk; a four-tone chord the most tones per string.
void BM_ChartSevenString(benchmark::State& state) { oneChart(state, "E,B,G,D,A,E,B", 8, "Tm7", "E"); }
void BM_ChartOpenG(benchmark::State& state) { oneChart(state, "D,B,G,D,G,D,x", 0, "Tmaj", "G"); }
void BM_ChartDadgadThirteenth(benchmark::State& state) { oneChart(state, "D,A,G,D,A,D,x", 0, "T13", "D"); }
void BM_ChartFiveStringBass(benchmark::State& state) { oneChart(state, "x,x,G,D,A,E,B", 7, "T7", "A"); }

void BM_CachedSelection(benchmark::State& state)
{
    FretboardModel model;
    model.setTuning(Tuning::parse("D,B,G,D,G,D,x"));
    const MemoryChartStore noCharts;
    chordPositions("Tmaj", "G", true, noCharts, 0, model); // found once before the clock runs
    for (auto _ : state) {
        const PositionGrid grid = chordPositions("Tmaj", "G", true, noCharts, 0, model);
        benchmark::DoNotOptimize(grid);
    }
}

BENCHMARK(BM_ChartSevenString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartOpenG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartDadgadThirteenth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFiveStringBass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedSelection)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
