// The busiest redraw: all twelve notes in "notes" style on the seven-string 24-fret board, so that
// every one of its 7 x 25 positions gets a marker, with the keyboard strip on (60 keys pressed and
// the strip composed). Beside it a plain copy of the 790 x 160 view: the ratio shows how far the
// redraw is from the cost of just moving its pixels. Each runs at device pixel ratio 1 and 2 (the
// argument, in percent): at 2 against a plain copy of the 1580 x 320 view.
//
// Budget: the redraw's median under 1 ms (a redraw runs on every mouse move while dragging a range),
// and at most 20 plain copies of the view at the same ratio.
//
//   cmake --build build -j2 --target bench_redraw
//   ./build/bench_redraw --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "app/page.h"
#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <benchmark/benchmark.h>

namespace {

using namespace fretlore;

constexpr const char* kTwelveNotes = "C,#C,D,#D,E,F,#F,G,#G,A,#A,B";

qreal ratioOf(const benchmark::State& bench) { return bench.range(0) / 100.0; }

void busiestRedraw(benchmark::State& bench)
{
    DrawingState state;
    FretboardController controller(state, nullptr, nullptr);
    controller.setPixelRatio(ratioOf(bench));
    controller.options().setDotStyle(DotStyle::Notes);
    controller.chooseFretboardType(8);
    controller.resetMaskAndRange();
    controller.setPolicy(pagePolicy(Page::Scales));
    controller.labelDrawnNotes(parseNoteList(kTwelveNotes));
    controller.drawNotes(parseNoteList(kTwelveNotes));
    if (!state.fretboard.keyboardShown || state.display.mode != DisplayMode::Scales)
        bench.SkipWithError("the scale display is not set up");
    for (auto _ : bench) {
        controller.redraw();
        benchmark::DoNotOptimize(controller.renderer().view().constBits());
    }
}
BENCHMARK(busiestRedraw)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// A full drawing rather than a redraw: the keys are reset and pressed again too.
void busiestDrawing(benchmark::State& bench)
{
    DrawingState state;
    FretboardController controller(state, nullptr, nullptr);
    controller.setPixelRatio(ratioOf(bench));
    controller.options().setDotStyle(DotStyle::Notes);
    controller.chooseFretboardType(8);
    controller.resetMaskAndRange();
    controller.setPolicy(pagePolicy(Page::Scales));
    controller.labelDrawnNotes(parseNoteList(kTwelveNotes));
    for (auto _ : bench) {
        controller.drawNotes(parseNoteList(kTwelveNotes));
        benchmark::DoNotOptimize(controller.renderer().view().constBits());
    }
}
BENCHMARK(busiestDrawing)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void plainViewCopy(benchmark::State& bench)
{
    const qreal ratio = ratioOf(bench);
    const QSize size(qCeil(kViewWidth * ratio), qCeil(kViewHeight * ratio));
    QImage source(size, QImage::Format_ARGB32_Premultiplied);
    source.setDevicePixelRatio(ratio);
    source.fill(Qt::darkGray);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    for (auto _ : bench) {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, source);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(plainViewCopy)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no window is opened.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
