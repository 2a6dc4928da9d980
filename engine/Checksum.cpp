#include "engine/Checksum.h"

#include <cstddef>
#include <numeric>

namespace engine {

namespace {

constexpr int64_t Modulus = 0x7FFFFFFF;

// Bytes are summed in runs of this many before the sum is checked against the
// modulus. A fixed length lets the compiler vectorise the summing loop; 255
// times it still fits a 32-bit total many times over.
constexpr std::size_t RunBytes = 1024;

// One step of the rule: add with 32-bit wrap-around, then keep the remainder.
// Unsigned addition wraps without undefined behaviour; the conversion back to
// signed is two's complement.
int32_t AddByte(int32_t sum, unsigned char byte) {
    const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(sum) + byte);
    return static_cast<int32_t>(wrapped % Modulus);
}

template <std::size_t Extent> uint32_t TotalOf(std::span<const unsigned char, Extent> run) {
    return std::accumulate(run.begin(), run.end(), uint32_t{0});
}

// Bytes only add, so the partial sums of a run grow from the starting sum to
// the starting sum plus the run's total. When both lie strictly between minus
// and plus the modulus, no remainder along the run changes anything and the
// run adds its total at once. Otherwise (a run in which the sum could reach the
// modulus or wrap, or one that starts at one of the two lowest numbers) the run
// takes the rule step by step: for random data, one run in every 16 MiB or more.
int32_t AddRun(int32_t sum, std::span<const unsigned char> run, uint32_t total) {
    if (sum > -Modulus && sum + int64_t{total} < Modulus) {
        return static_cast<int32_t>(sum + int64_t{total});
    }
    for (const unsigned char byte : run) {
        sum = AddByte(sum, byte);
    }
    return sum;
}

} // namespace

int32_t AddToChecksum(int32_t sum, std::span<const unsigned char> bytes) {
    for (; bytes.size() >= RunBytes; bytes = bytes.subspan(RunBytes)) {
        const auto run = bytes.first<RunBytes>();
        sum = AddRun(sum, run, TotalOf(run));
    }
    return AddRun(sum, bytes, TotalOf(bytes));
}

} // namespace engine
