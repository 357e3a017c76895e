// The finders after a click: one Find Chord refresh (the seven root lists of a six-note voicing,
// every string played) and one Find Scale fill (seven picked notes named under their roots).
//
// Budget: a Find Chord refresh under 20 µs (a click or a drag on the fretboard names again at once).
// Run: build/bench_finders --benchmark_min_time=0.5

#include "finders/chord_finder.h"
#include "finders/scale_finder.h"
#include "fretboard/display_state.h"
#include "fretboard/model.h"
#include "fretboard/types.h"

#include <benchmark/benchmark.h>

namespace {

using namespace fretlore;

void BM_FindChordRefresh(benchmark::State& state)
{
    FretboardModel model;
    model.setTuning(Tuning::parse(kStandardTuning));
    const FretboardTypeInfo& type = fretboardType(0);
    // C major at the 8th fret: six strings, three roots that name it.
    const FinderFrets frets = finderFretsOf(Voicing::parse("8 10 10 9 8 8", " ,"));
    std::size_t names = 0;
    for (auto _ : state) {
        const RootLists lists = chordFinderRootLists(frets, model, type);
        names = 0;
        for (const auto& list : lists)
            names += list.size();
        benchmark::DoNotOptimize(lists);
    }
    state.counters["names"] = static_cast<double>(names);
}

void BM_FindScaleFill(benchmark::State& state)
{
    const TextList picked = {"A", "B", "C", "D", "E", "F", "G"};
    for (auto _ : state) {
        const ScaleFinderColumns columns = findScales(picked);
        benchmark::DoNotOptimize(columns);
    }
}

BENCHMARK(BM_FindChordRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindScaleFill)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
