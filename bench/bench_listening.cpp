// Listening: the pitch detector on one second of 48 kHz audio (a harmonic-rich A2 and a plucked E2),
// and the delay from a note's start to the first frame that names it when the samples arrive as an
// audio input delivers them (10 ms buffers after silence).
//
// Budgets: one second of audio < 20 ms of processor time (a live tuner then costs under 2 % of a
// core); latency < 100 ms, reported as the counter "latency_ms" (it does not depend on the machine:
// it is the audio that must have arrived before the frame can name the note).
// Run: build/bench_listening --benchmark_min_time=0.5

#include "listening/pitch_detector.h"
#include "listening/tone.h"
#include "listening/tones.h"

#include <benchmark/benchmark.h>

namespace {

using namespace fretlore::listening;
using namespace fretlore::listening::tones;

constexpr int kRate = 48000;

void BM_DetectOneSecond(benchmark::State& state, ToneKind kind, double hz)
{
    const std::vector<float> samples = tone(kind, hz, 1.0, kRate);
    for (auto _ : state) {
        const Analysis analysis = analyse(samples, kRate);
        benchmark::DoNotOptimize(analysis.frames.data());
    }
}
BENCHMARK_CAPTURE(BM_DetectOneSecond, harmonicA2, ToneKind::Harmonic, 110.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DetectOneSecond, pluckedE2, ToneKind::Plucked, 82.41)->Unit(benchmark::kMillisecond);

// From the note's first sample to the first frame naming it, in 10 ms buffers; the worst of the
// lowest and highest open strings.
void BM_LatencyToTheTuner(benchmark::State& state)
{
    double worst = 0;
    for (auto _ : state) {
        worst = 0;
        for (const int number : {23, 40, 64}) {
            std::vector<float> samples;
            appendSilence(samples, 0.3, kRate);
            const std::size_t start = samples.size();
            appendTone(samples, ToneKind::Plucked, frequencyOf(number), 0.5, kRate);
            PitchDetector detector(kRate);
            std::vector<PitchFrame> frames;
            const std::size_t buffer = kRate / 100;
            double latency = 1.0;
            for (std::size_t at = 0; at + buffer <= samples.size(); at += buffer) {
                frames.clear();
                detector.feed(std::span<const float>(samples.data() + at, buffer), frames);
                const bool named = std::any_of(frames.begin(), frames.end(), [number](const PitchFrame& f) {
                    return f.voiced() && nearestNote(f.hz).number == number;
                });
                if (named && at + buffer > start) {
                    latency = static_cast<double>(at + buffer - start) / kRate;
                    break;
                }
            }
            worst = std::max(worst, latency);
        }
    }
    state.counters["latency_ms"] = worst * 1000.0;
}
BENCHMARK(BM_LatencyToTheTuner)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
