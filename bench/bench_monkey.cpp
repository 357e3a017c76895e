// The window under a long run of random user events (the tests' seeded monkey): what each event
// costs, and how much the resident size grows over 10,000 events once what is built or loaded once
// and then kept has been: every page, every fretboard type's board, the help, the larger view, the
// practice, tuner and progressions windows and the inputs dialog, each painted (a window keeps its
// backing store once painted; the tuner brings the capture module's libraries), every list's popup
// and menu, every snapshot slot filled, then a hundred random events for the caches that are meant
// to fill. Both ends are measured with every window but the main one closed.
//
// Budget: growth under 5 MB over the 10,000 events.
//
//   cmake --build build -j2 --target bench_monkey
//   ./build/bench_monkey

#include "monkey.h"
#include "window_bench.h"

#include "app/pages/options_page.h"
#include "app/pages/snapshot_page.h"
#include "app/preferences.h"
#include "fretboard/qt/fretboard_controller.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace fretlore;

constexpr int kWarmUp = 100;
constexpr int kEvents = 10'000;

// Every window but the main one closed, and the events that closing posts delivered: both
// measurements are taken in this same state, not with whatever the monkey left open at the time.
void closeOtherWindows(MainWindow& window)
{
    test_support::Monkey::closeOpenWindows();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &window && top->isVisible())
            top->close();
    QTest::qWait(0);
}

// Every window opened beside the main one is on the screen and painted, and so holds the backing
// store that a window keeps once it has been shown.
void waitUntilPainted(MainWindow& window)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &window && top->isVisible())
            (void)QTest::qWaitForWindowExposed(top);
    QTest::qWait(50);
}

// Every page, board, and window of the program shown once, as a user's first minutes would, and
// what a user fills and then keeps: every snapshot slot.
void showEverythingOnce(MainWindow& window, const Parts& parts)
{
    FretboardController& fretboard = *parts.fretboard;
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
    // The larger view, a modal window, closed from inside its own loop once painted; the windows
    // beside the main one; the help; the inputs dialog.
    QTimer::singleShot(300, [] { test_support::Monkey::closeOpenWindows(); });
    QTest::keyClick(&window, 'z');
    for (const char key : {'p', 't', 'g'}) {
        QTest::keyClick(&window, key);
        waitUntilPainted(window);
        test_support::Monkey::closeOpenWindows();
    }
    QTest::keyClick(&window, Qt::Key_F1);
    waitUntilPainted(window);
    if (auto* options = window.findChild<OptionsPage*>()) {
        options->inputsButton()->click();
        waitUntilPainted(window);
    }
    // Each list's popup and each menu is a window of its own, with its own backing store.
    for (QComboBox* list : window.findChildren<QComboBox*>()) {
        list->showPopup();
        QTest::qWait(0);
        list->hidePopup();
    }
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        menu->popup(window.geometry().center());
        QTest::qWait(0);
        menu->close();
    }
    closeOtherWindows(window);
    // The snapshots are shown, at the size of their slots, on 3 In a Row.
    for (int slot = 0; slot < SnapshotPage::kSlots; ++slot)
        parts.snapshots->takeSnapshot(slot);
    window.selectPage(Page::ThreeInARow);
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
        // Before the monkey, whose closer would end each window before it is painted.
        showEverythingOnce(window, parts);
        test_support::Monkey monkey(window, parts, 7);
        monkey.runUntil(kWarmUp);
        closeOtherWindows(window);
        const long long before = test_support::residentBytes();
        bench.ResumeTiming();
        monkey.runUntil(kWarmUp + kEvents);
        bench.PauseTiming();
        closeOtherWindows(window);
        const long long after = test_support::residentBytes();
        bench.counters["events"] = kEvents;
        bench.counters["rss_start_MB"] = static_cast<double>(before) / (1 << 20);
        bench.counters["rss_growth_MB"] = static_cast<double>(after - before) / (1 << 20);
        bench.ResumeTiming();
    }
}

BENCHMARK(monkeyRun)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return fretlore::bench::runWindowBenchmarks(argc, argv); }
