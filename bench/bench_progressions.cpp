// Progressions: the voice-led path through a long song with many voicings per chord, the candidates of
// a family for one chord, and how long the progressions window takes to open beside a started window.
//
// Budgets: a 32-chord progression with 60 candidates per chord led in under 20 ms; the window shown
// in under 100 ms after the main window has started.
//
//   cmake --build build -j2 --target bench_progressions
//   ./build/bench_progressions --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "window_bench.h"

#include "app/assemble.h"
#include "app/main_window.h"
#include "app/picture_button.h"
#include "app/preferences.h"
#include "chords/qt/built_in_charts.h"
#include "fretboard/qt/fretboard_controller.h"
#include "progressions/families.h"
#include "progressions/progression.h"
#include "progressions/qt/progression_window.h"
#include "progressions/voice_leading.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace fretlore;

constexpr std::size_t kCandidates = 60;

const ChartStore& charts()
{
    static const auto store = builtInChartStore();
    return *store;
}

// Every voicing the families find for the chord on the whole neck, the first 60 of them.
std::vector<VoicedCandidate> sixtyCandidates(const ChordSymbol& chord, const Neck& neck)
{
    std::vector<VoicedCandidate> candidates;
    for (const VoicingFamily family : kVoicingFamilies)
        for (const Voicing& voicing : familyVoicings(chord, family, wholeNeck(neck), neck, charts()).voicings)
            if (candidates.size() < kCandidates)
                candidates.push_back(voicedCandidate(voicing, neck));
    if (candidates.size() < kCandidates)
        throw std::runtime_error(chord.text() + " has fewer than 60 voicings");
    return candidates;
}

void voiceLead32Chords(benchmark::State& bench)
{
    const Neck neck;
    const Progression song = readProgression("| Cmaj7 Am7 | Dm7 G7 | Em7 A7 | Dm7 G7 | Cmaj7 C7 | Fmaj7 Bb7 | "
                                             "Em7 A7 | Dm7 G7 | Am7 D7 | Gmaj7 Em7 | Am7 D7 | G7 C7 | Fmaj7 Fm7 | "
                                             "Em7 A7 | Dm7 G7 | Cmaj7 A7 |");
    std::vector<std::vector<VoicedCandidate>> candidates;
    for (const ChordSymbol& chord : song.symbols())
        candidates.push_back(sixtyCandidates(chord, neck));
    if (candidates.size() != 32)
        throw std::runtime_error("the song is not 32 chords long");
    const PathOptions options{true};
    for (auto _ : bench)
        benchmark::DoNotOptimize(planPath(candidates, options));
}

void drop2Candidates(benchmark::State& bench)
{
    const Neck neck;
    const ChordSymbol chord = readChordSymbol("G7");
    for (auto _ : bench)
        benchmark::DoNotOptimize(familyVoicings(chord, VoicingFamily::Drop2, wholeNeck(neck), neck, charts()));
}

// From the press of the title bar's button to the window shown, on an assembled main window.
void progressionsWindowOpens(benchmark::State& bench)
{
    for (auto _ : bench) {
        bench.PauseTiming();
        Preferences preferences = Preferences::ofConfigFolder();
        auto window = std::make_unique<MainWindow>();
        Parts parts = assemble(*window, preferences);
        std::unique_ptr<FretboardController> fretboard(parts.fretboard);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            throw std::runtime_error("the window was never shown");
        bench.ResumeTiming();
        window->progressionsButton()->click();
        ProgressionWindow* opened = parts.progressions();
        if (!QTest::qWaitForWindowExposed(opened))
            throw std::runtime_error("the progressions window was never shown");
        bench.PauseTiming();
        fretboard.reset();
        window.reset();
        bench.ResumeTiming();
    }
}

constexpr int kWindows = 10;
BENCHMARK(voiceLead32Chords)->Unit(benchmark::kMillisecond);
BENCHMARK(drop2Candidates)->Unit(benchmark::kMillisecond);
BENCHMARK(progressionsWindowOpens)->Iterations(kWindows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return fretlore::bench::runWindowBenchmarks(argc, argv); }
