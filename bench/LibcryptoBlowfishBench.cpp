// The yardstick for the cipher's buffer routines: libcrypto's published
// 16-round Blowfish, one ECB block at a time over the same buffer.

// OpenSSL 3 marks its low-level cipher calls deprecated in favour of the EVP
// interface, which has no Blowfish without the legacy provider. This file only
// measures them, so the deprecation is silenced here and nowhere else.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "BenchData.h"

#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>

namespace {

void BM_LibcryptoBlowfishEcb(benchmark::State& state) {
    BF_KEY key;
    BF_set_key(&key, static_cast<int>(bench::Key.size()),
               reinterpret_cast<const unsigned char*>(bench::Key.data()));
    std::vector<unsigned char> buffer = bench::RandomBuffer();
    for (auto _ : state) {
        for (std::size_t offset = 0; offset < bench::BufferBytes; offset += bench::BlockBytes) {
            BF_ecb_encrypt(buffer.data() + offset, buffer.data() + offset, &key, BF_ENCRYPT);
        }
        benchmark::ClobberMemory();
    }
    bench::SetBufferBytesProcessed(state);
}
BENCHMARK(BM_LibcryptoBlowfishEcb);

} // namespace
