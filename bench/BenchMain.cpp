/*
 * Runs the chosen benchmarks with a reporter that prints speed ratios after the table;
 * unrecognized arguments exit with 1.
 */
#include "SpeedRatios.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench::SpeedRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
