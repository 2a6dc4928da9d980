// The cipher's buffer routines and key schedule, and memcpy of a buffer as the
// ceiling no in-place routine can pass.
#include "BenchData.h"
#include "SpeedRatios.h"
#include "cipher/Blowfish.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

using BufferRoutine = void (TBlowfish::*)(void*, unsigned) const;

void BM_Cipher(benchmark::State& state, BufferRoutine routine) {
    const TBlowfish cipher(bench::Key);
    std::vector<unsigned char> buffer = bench::RandomBuffer();
    for (auto _ : state) {
        (cipher.*routine)(buffer.data(), bench::BufferLastWord);
        benchmark::ClobberMemory();
    }
    bench::SetBufferBytesProcessed(state);
}
BENCHMARK_CAPTURE(BM_Cipher, EncryptBuffer, &TBlowfish::EncryptBuffer);
BENCHMARK_CAPTURE(BM_Cipher, DecryptBuffer, &TBlowfish::DecryptBuffer);

void BM_Memcpy(benchmark::State& state) {
    const std::vector<unsigned char> source = bench::RandomBuffer();
    std::vector<unsigned char> target(bench::BufferBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bench::BufferBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    bench::SetBufferBytesProcessed(state);
}
BENCHMARK(BM_Memcpy);

// Every folder password goes through the key schedule once per lock or
// unlock; the destructor's wiping of the key material is part of the cost.
void BM_KeySchedule(benchmark::State& state) {
    for (auto _ : state) {
        TBlowfish cipher(bench::Key);
        benchmark::DoNotOptimize(cipher);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeySchedule);

[[maybe_unused]] const bool EncryptBufferTarget =
    bench::RegisterSpeedRatio({"BM_Cipher/EncryptBuffer", "BM_LibcryptoBlowfishEcb", 4.5});

} // namespace
