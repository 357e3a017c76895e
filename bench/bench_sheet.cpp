// A printable sheet of 24 chord boxes, a full page, as `fretlore sheet` makes it: the names read,
// each chord's first voicing found through the voicing pipeline, the boxes described, painted and
// encoded as a PDF (and, beside it, as an SVG), and the file written whole.
//
// Budget: < 200 ms for the PDF (a teacher's worksheet should appear as soon as it is asked for).
//
//   cmake --build build -j2 --target bench_sheet
//   ./build/bench_sheet --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "app/cli.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {

QStringList twentyFourChords()
{
    const QStringList names = {"C",  "G",   "Am",    "F",     "Em7",   "Dm",     "E7",     "Bm7b5",
                               "A7", "D",   "Cmaj7", "Fmaj7", "G7",    "Bbmaj7", "#Fm7b5", "Ebmaj7",
                               "Ab", "Db9", "Gsus4", "Dsus2", "Cadd9", "Am7",    "Bdim7",  "Eaug"};
    return names;
}

void sheet(benchmark::State& state, const char* file)
{
    QTemporaryDir dir;
    const QStringList args = QStringList{"sheet"} + twentyFourChords() +
                             QStringList{"--title", "Worksheet", "-o", dir.filePath(QString::fromLatin1(file))};
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    for (auto _ : state) {
        if (fretlore::cli::dispatch(args, outStream, errStream) != 0) {
            errStream.flush();
            state.SkipWithError(err.toStdString().c_str());
            break;
        }
    }
}

void pdfSheet(benchmark::State& state) { sheet(state, "sheet.pdf"); }
void svgSheet(benchmark::State& state) { sheet(state, "sheet.svg"); }

BENCHMARK(pdfSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(svgSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
