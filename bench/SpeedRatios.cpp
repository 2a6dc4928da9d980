#include "SpeedRatios.h"

#include <iomanip>
#include <ostream>
#include <utility>

namespace bench {
namespace {

std::vector<SpeedRatio>& RegisteredRatios() {
    static std::vector<SpeedRatio> ratios;
    return ratios;
}

// A single run stands for itself; of the aggregates of repeated runs only the
// median counts, which comes after the repetitions and so replaces them.
bool CountsForRatio(const benchmark::BenchmarkReporter::Run& run) {
    return !run.error_occurred &&
           (run.run_type == benchmark::BenchmarkReporter::Run::RT_Iteration ||
            run.aggregate_name == "median");
}

} // namespace

bool RegisterSpeedRatio(SpeedRatio ratio) {
    RegisteredRatios().push_back(std::move(ratio));
    return true;
}

// Plain text without colours, so that the table can be copied as it is.
SpeedRatioReporter::SpeedRatioReporter() : ConsoleReporter(OO_None) {}

void SpeedRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto counter = run.counters.find("bytes_per_second");
        if (CountsForRatio(run) && counter != run.counters.end()) {
            bytesPerSecond[run.run_name.function_name] = counter->second.value;
        }
    }
}

void SpeedRatioReporter::Finalize() {
    for (const SpeedRatio& ratio : RegisteredRatios()) {
        PrintRatio(ratio);
    }
}

void SpeedRatioReporter::PrintRatio(const SpeedRatio& ratio) {
    const auto fast = bytesPerSecond.find(ratio.fast);
    const auto yardstick = bytesPerSecond.find(ratio.yardstick);
    if (fast == bytesPerSecond.end() || yardstick == bytesPerSecond.end()) {
        return;
    }
    const double measured = fast->second / yardstick->second;
    GetOutputStream() << std::fixed << std::setprecision(2) << ratio.fast << " / "
                      << ratio.yardstick << " = " << measured << "x (target at least "
                      << ratio.target << "x: " << (measured >= ratio.target ? "met" : "NOT MET")
                      << ")\n";
}

} // namespace bench
