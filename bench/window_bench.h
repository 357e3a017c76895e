#pragma once
// The main of the benchmarks that drive the window: off screen, with a settings folder of their own
// so that nothing a run changes reaches the user's.

#include "app/error_handling.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace fretlore::bench {

inline int runWindowBenchmarks(int argc, char** argv)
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

} // namespace fretlore::bench
