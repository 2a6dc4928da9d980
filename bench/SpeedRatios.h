#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace bench {

// "Benchmark fast moves at least target times the bytes per second of
// benchmark yardstick". Both run in the same program, so the ratio compares
// figures taken side by side on the same machine.
struct SpeedRatio {
    std::string fast;
    std::string yardstick;
    double target;
};

// Benchmark files register their targets while the program starts, as they
// register the benchmarks themselves. Returns true, for use as an initialiser.
bool RegisterSpeedRatio(SpeedRatio ratio);

// The console report, followed by each registered ratio whose two benchmarks
// ran. A ratio is taken between medians when the run has repetitions.
class SpeedRatioReporter : public benchmark::ConsoleReporter {
public:
    SpeedRatioReporter();
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    void PrintRatio(const SpeedRatio& ratio);

    std::map<std::string, double> bytesPerSecond;
};

} // namespace bench
