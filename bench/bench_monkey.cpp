// The window under a long run of random user events (the tests' seeded monkey): what each event
// costs, and how much the resident size grows over 10,000 events once what is built or loaded once
// and then kept has been: every page, every fretboard type's board, the help, the larger view, the
// practice, tuner and progressions windows (each with its own backing store, the tuner with the
// capture module's libraries), then a hundred random events for the caches that are meant to fill.
//
// Budget: growth under 5 MB over the 10,000 events.
//
//   cmake --build build -j2 --target bench_monkey
//   ./build/bench_monkey

#include "monkey.h"

#include "app/error_handling.h"
#include "app/preferences.h"
#include "fretboard/qt/fretboard_controller.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace fretlore;

constexpr int kWarmUp = 100;
constexpr int kEvents = 10'000;

// Every page, board, and window of the program shown once, as a user's first minutes would.
void showEverythingOnce(MainWindow& window, FretboardController& fretboard)
{
    for (const Page page : {Page::Chords, Page::ChordsPlus, Page::Arpeggios, Page::Scales, Page::ScaleToChords,
                            Page::FindChord, Page::FindScale, Page::ThreeInARow, Page::Options}) {
        window.selectPage(page);
        QTest::qWait(0);
    }
    const int type = window.state().fretboard.type;
    for (int t = 0; t < kFretboardTypeCount; ++t) {
        fretboard.chooseFretboardType(t);
        QTest::qWait(0);
    }
    fretboard.chooseFretboardType(type);
    // The help, the larger view (the monkey's closer ends it), and the windows beside the main one.
    for (const char key : {'z', 'p', 't', 'g'}) {
        QTest::keyClick(&window, key);
        QTest::qWait(50);
        test_support::Monkey::closeOpenWindows();
    }
    QTest::keyClick(&window, Qt::Key_F1);
    QTest::qWait(50);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &window && top->isVisible())
            top->close();
    QTest::qWait(0);
}

void monkeyRun(benchmark::State& bench)
{
    for (auto _ : bench) {
        bench.PauseTiming();
        Preferences preferences;
        MainWindow window;
        const Parts parts = assemble(window, preferences);
        const std::unique_ptr<FretboardController> fretboard(parts.fretboard);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            bench.SkipWithError("the window was not shown");
            return;
        }
        test_support::Monkey monkey(window, parts, 7);
        showEverythingOnce(window, *fretboard);
        monkey.runUntil(kWarmUp);
        const long long before = test_support::residentBytes();
        bench.ResumeTiming();
        monkey.runUntil(kWarmUp + kEvents);
        bench.PauseTiming();
        const long long after = test_support::residentBytes();
        bench.counters["events"] = kEvents;
        bench.counters["rss_start_MB"] = static_cast<double>(before) / (1 << 20);
        bench.counters["rss_growth_MB"] = static_cast<double>(after - before) / (1 << 20);
        bench.ResumeTiming();
    }
}

BENCHMARK(monkeyRun)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("FRETLORE_CONFIG_DIR", config.path().toUtf8());
    FretloreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
