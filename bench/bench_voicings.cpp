// One chord selection through the whole voicing pipeline of the chord page: Generate, both
// adaptations and the position sorting, on the five-string bass (fretboard type 7, which triples
// the list) in a drop tuning (low B down to A, low E down to D).
//
// Budget: 1 ms per selection (a selection must feel immediate; the pipeline is one of several
// steps of a click). Run: build/bench_voicings --benchmark_min_time=0.5s

#include "chords/chart_store.h"
#include "chords/positions.h"
#include "chords/voicings.h"
#include "fretboard/model.h"

#include <benchmark/benchmark.h>

namespace {

using namespace fretlore;

constexpr int kFiveStringBass = 7;
constexpr std::string_view kDropTuning = "x,x,G,D,A,D,A";

// T7b9 has the largest chord block (11 voicings); Tmaj adds an open voicing.
void chordSelection(benchmark::State& state, std::string_view key, std::string_view root)
{
    FretboardModel model;
    model.setTuning(Tuning::parse(kDropTuning));
    const MemoryChartStore noCharts;
    std::size_t cells = 0;
    for (auto _ : state) {
        const PositionGrid grid = chordPositions(key, root, false, noCharts, kFiveStringBass, model);
        cells = grid.ordered.size();
        benchmark::DoNotOptimize(grid);
    }
    state.counters["cells"] = static_cast<double>(cells);
}

void BM_SelectT7b9OnA(benchmark::State& state) { chordSelection(state, "T7b9", "A"); }
void BM_SelectTmajOnC(benchmark::State& state) { chordSelection(state, "Tmaj", "C"); }

BENCHMARK(BM_SelectT7b9OnA)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectTmajOnC)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
