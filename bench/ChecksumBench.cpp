// The store's checksum over one buffer, beside the rule it implements taken
// literally, one remainder per byte: the yardstick it must beat tenfold.
#include "BenchData.h"
#include "SpeedRatios.h"
#include "engine/Checksum.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <span>

namespace {

// The rule as written, with a remainder after every byte.
int32_t LiteralChecksum(int32_t sum, std::span<const unsigned char> bytes) {
    for (const unsigned char byte : bytes) {
        const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(sum) + byte);
        sum = wrapped % 0x7FFFFFFF;
    }
    return sum;
}

using ChecksumRoutine = int32_t (*)(int32_t, std::span<const unsigned char>);

// Each call continues the sum of the one before, as a pass does from one chunk
// of a file to the next.
void BM_Checksum(benchmark::State& state, ChecksumRoutine routine) {
    const std::vector<unsigned char> buffer = bench::RandomBuffer();
    int32_t sum = 0;
    for (auto _ : state) {
        sum = routine(sum, buffer);
        benchmark::DoNotOptimize(sum);
    }
    bench::SetBufferBytesProcessed(state);
}
BENCHMARK_CAPTURE(BM_Checksum, AddToChecksum, &engine::AddToChecksum);
BENCHMARK_CAPTURE(BM_Checksum, LiteralRule, &LiteralChecksum);

[[maybe_unused]] const bool AddToChecksumTarget =
    bench::RegisterSpeedRatio({"BM_Checksum/AddToChecksum", "BM_Checksum/LiteralRule", 10});

} // namespace
