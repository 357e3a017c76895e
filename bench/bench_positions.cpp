// All positions of one scale on one neck, as the Scales page makes them when the scale, the root,
// the neck or the system changes: the seven 3-notes-per-string positions of the major scale on the
// seven-string 24-fret board, and the five CAGED positions on the six-string, fingers included.
//
// Budget: under 1 ms each (a click redraws at once).
// Run: build/bench_positions --benchmark_min_time=0.5

#include "fretboard/neck.h"
#include "fretboard/types.h"
#include "positions/positions.h"

#include <benchmark/benchmark.h>

namespace {

using namespace fretlore;

void run(benchmark::State& state, const Neck& neck, PositionSystem system)
{
    const PositionScale scale = catalogueScale("Major (Ionian)", "G");
    std::size_t notes = 0;
    for (auto _ : state) {
        const auto positions = scalePositions(scale, neck, system);
        notes = 0;
        for (const auto& position : positions)
            notes += position.ascending().size();
        benchmark::DoNotOptimize(positions);
    }
    state.counters["notes"] = static_cast<double>(notes);
}

void BM_ThreePerStringSevenStrings(benchmark::State& state)
{
    run(state, Neck(8, defaultTuning(8)), PositionSystem::ThreePerString);
}

void BM_CagedSixStrings(benchmark::State& state) { run(state, Neck(), PositionSystem::Caged); }

} // namespace

BENCHMARK(BM_ThreePerStringSevenStrings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CagedSixStrings)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
