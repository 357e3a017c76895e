// The chord chart store of "Chords +": what the window pays at start-up, on the first "Chords +"
// selection (reading and indexing the 53 chart files, then one chart through the whole voicing
// pipeline) and on every selection after it.
//
// Budgets: start-up 0.1 ms (the start of the window must not grow by more than 10 ms because of the
// store, and building it reads nothing); first use 20 ms (one click that may feel a little slower,
// once); a warm selection 1 ms, as on "Chords".
// Run: build/bench_charts --benchmark_min_time=0.5

#include "chords/chart_store.h"
#include "chords/positions.h"
#include "chords/qt/built_in_charts.h"
#include "fretboard/model.h"

#include <benchmark/benchmark.h>

namespace {

using namespace fretlore;

constexpr int kStandardGuitar = 0;
constexpr int kFiveStringBass = 7;

void BM_StoreAtStartUp(benchmark::State& state)
{
    for (auto _ : state) {
        auto store = builtInChartStore();
        benchmark::DoNotOptimize(store);
    }
}

void BM_FirstUse(benchmark::State& state)
{
    const FretboardModel model;
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto store = builtInChartStore();
        const PositionGrid grid = chordPositions("Tmaj", "C", true, *store, kStandardGuitar, model);
        cells = grid.ordered.size();
        benchmark::DoNotOptimize(grid);
    }
    state.counters["cells"] = static_cast<double>(cells);
}

// The largest adaptation: a full chart tripled for the five-string bass in a drop tuning.
void BM_WarmSelection(benchmark::State& state)
{
    FretboardModel model;
    model.setTuning(Tuning::parse("x,x,G,D,A,D,A"));
    const auto store = builtInChartStore();
    store->keys(); // indexed before the clock runs
    std::size_t cells = 0;
    for (auto _ : state) {
        const PositionGrid grid = chordPositions("T13", "A", true, *store, kFiveStringBass, model);
        cells = grid.ordered.size();
        benchmark::DoNotOptimize(grid);
    }
    state.counters["cells"] = static_cast<double>(cells);
}

BENCHMARK(BM_StoreAtStartUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstUse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmSelection)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
