#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <random>
#include <string_view>
#include <vector>

namespace bench {

// The passes encipher their files in buffers of this size.
constexpr std::size_t BufferBytes = 8192;
// The buffer routines take the index of the buffer's last 32-bit word.
constexpr unsigned BufferLastWord = BufferBytes / 4 - 1;
constexpr std::size_t BlockBytes = 8;

// A password of a typical length.
constexpr std::string_view Key = "benchmark-key15";
static_assert(Key.size() == 15);

// The cipher's speed does not depend on the data; the fixed seed only keeps
// one run like the next.
inline std::vector<unsigned char> RandomBuffer() {
    std::mt19937 random(20240601);
    std::vector<unsigned char> buffer(BufferBytes);
    std::generate(buffer.begin(), buffer.end(),
                  [&random] { return static_cast<unsigned char>(random()); });
    return buffer;
}

// Every buffer benchmark reports bytes per second over whole buffers.
inline void SetBufferBytesProcessed(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BufferBytes));
}

} // namespace bench
