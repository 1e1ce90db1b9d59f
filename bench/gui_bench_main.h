#pragma once
// The main of the benchmarks that need a QApplication: the desktop program's windows and its
// printing, offscreen unless the environment names a platform.
#include <benchmark/benchmark.h>

#include <QApplication>

namespace corvane::bench {

// Offscreen, unless QT_QPA_PLATFORM already names a platform.
inline void offscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks the command line selects with a QApplication up meanwhile.
inline int runBenchmarksWithApplication(int argc, char** argv) {
    offscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace corvane::bench
