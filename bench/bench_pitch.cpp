// Spelling and interval keys run afresh on every click and redraw; these keep them cheap.
// Budget: a whole formula spelled on all twelve roots well under 50 µs; an interval key under 2 µs.

#include "music/pitch.h"

#include <benchmark/benchmark.h>

namespace {

void spellFormulaAllRoots(benchmark::State& state)
{
    for (auto _ : state)
        for (int root = 1; root <= 12; ++root)
            benchmark::DoNotOptimize(fretlore::spellFormula("1,3,5,b7,9,#11,13", fretlore::pitch::sharpName(root)));
}
BENCHMARK(spellFormulaAllRoots);

void intervalKeyAllRoots(benchmark::State& state)
{
    for (auto _ : state)
        for (int root = 1; root <= 12; ++root)
            benchmark::DoNotOptimize(fretlore::intervalKey("C,D,E,F,G,A,B", fretlore::pitch::sharpName(root)));
}
BENCHMARK(intervalKeyAllRoots);

void degreesOfDrawnNotes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fretlore::halfStepsToDegrees(fretlore::successiveHalfSteps("bB,D,F,A,C,E,G", "bB")));
}
BENCHMARK(degreesOfDrawnNotes);

} // namespace

BENCHMARK_MAIN();
