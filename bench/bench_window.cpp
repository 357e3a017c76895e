// The window and its sound: how long the assembled window takes to reach its first paint, what the
// first press of play costs (the player is made then, and its output opened), and how long closing
// the window takes while a long run of notes plays.
//
// The first press is measured on the program's own output (the built-in synthesizer; on a machine
// without a sound device its audio driver fails to open and nothing sounds) and on an output that
// opens at once and plays nothing, standing in for a working device.
//
// Budgets: start-up to the first paint under 150 ms; a first press under 100 ms either way; closing
// while a run plays under 50 ms (the player must not wait for the run to end).
//
//   cmake --build build -j2 --target bench_window
//   ./build/bench_window --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "window_bench.h"

#include "app/assemble.h"
#include "app/main_window.h"
#include "app/picture_button.h"
#include "app/playback.h"
#include "app/preferences.h"
#include "fretboard/qt/fretboard_controller.h"
#include "sound/qt/midi_stream_service.h"
#include "sound/qt/note_player.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

using namespace fretlore;

// An output that opens, plays and closes at once, reporting through the event loop like a real one;
// a queued buffer plays until it is stopped.
class InstantOutput : public sound::MidiStreamService {
public:
    QStringList outputNames() override { return {QStringLiteral("Built-in synthesizer")}; }
    int deviceCount() override { return 0; }
    bool probe(int) override { return true; }
    bool open(int) override
    {
        open_ = true;
        post(Notification::Opened);
        return true;
    }
    bool setTimeDivision(int) override { return open_; }
    bool reset() override { return open_; }
    bool queue(const sound::StreamBuffer&) override
    {
        pending_ = open_;
        return open_;
    }
    bool restart() override
    {
        if (pending_)
            post(Notification::Position);
        return open_;
    }
    bool stop() override
    {
        if (pending_) {
            pending_ = false;
            post(Notification::Done);
        }
        return open_;
    }
    bool close() override
    {
        if (!open_)
            return false;
        open_ = false;
        post(Notification::Closed);
        return true;
    }

private:
    bool open_ = false;
    bool pending_ = false;
};

// The assembled window, shown, with its settings in a folder of its own.
struct ShownWindow {
    explicit ShownWindow(sound::MidiStreamService* output = nullptr)
    {
        window = std::make_unique<MainWindow>();
        parts = assemble(*window, preferences);
        fretboard.reset(parts.fretboard);
        if (output)
            parts.playback->setServiceSource([output] { return output; });
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            throw std::runtime_error("the window was never shown");
    }
    ~ShownWindow()
    {
        fretboard.reset();
        window.reset();
    }
    void showScaleRun()
    {
        fretboard->recordDisplay(DisplayMode::Scales, parseNoteList("C,D,E,F,G,A,B"));
    }

    Preferences preferences = Preferences::ofConfigFolder();
    std::unique_ptr<MainWindow> window;
    Parts parts;
    // The controller goes before the widgets it draws on.
    std::unique_ptr<FretboardController> fretboard;
};

void windowStartUp(benchmark::State& bench)
{
    for (auto _ : bench) {
        auto shown = std::make_unique<ShownWindow>();
        benchmark::DoNotOptimize(shown->window.get());
        bench.PauseTiming();
        shown.reset();
        bench.ResumeTiming();
    }
}

// Arg 0: the program's own output; arg 1: an output that opens at once.
void firstPlayPress(benchmark::State& bench)
{
    for (auto _ : bench) {
        bench.PauseTiming();
        // A fresh output for each window: an output belongs to the first player that opens it.
        InstantOutput instant;
        auto shown = std::make_unique<ShownWindow>(bench.range(0) ? &instant : nullptr);
        shown->showScaleRun();
        bench.ResumeTiming();
        shown->window->playButton()->click();
        bench.PauseTiming();
        if (bench.range(0) && !shown->parts.playback->player().isPlaying()) {
            bench.SkipWithError("the run did not start");
            break;
        }
        shown.reset();
        bench.ResumeTiming();
    }
}

void closeWhilePlaying(benchmark::State& bench)
{
    for (auto _ : bench) {
        bench.PauseTiming();
        InstantOutput instant;
        auto shown = std::make_unique<ShownWindow>(&instant);
        shown->showScaleRun();
        shown->window->playButton()->click();
        // The output reports through the event loop: let the run start.
        QTest::qWait(20);
        if (!shown->parts.playback->player().isPlaying()) {
            bench.SkipWithError("the run did not start");
            break;
        }
        bench.ResumeTiming();
        shown->window->close();
        shown.reset();
    }
}

// A fixed count: each iteration builds a whole window outside the timed part, which the library would
// otherwise repeat until the short timed part adds up to its minimum time.
constexpr int kWindows = 10;
BENCHMARK(windowStartUp)->Iterations(kWindows)->Unit(benchmark::kMillisecond);
BENCHMARK(firstPlayPress)->Arg(0)->Arg(1)->Iterations(kWindows)->Unit(benchmark::kMillisecond);
BENCHMARK(closeWhilePlaying)->Iterations(kWindows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return fretlore::bench::runWindowBenchmarks(argc, argv); }
