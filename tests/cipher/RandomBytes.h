#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Reproducible random data: every test seeds its own generator.
inline Bytes RandomBytes(std::size_t count, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(count);
    for (auto& b : bytes) {
        b = static_cast<unsigned char>(byte(random));
    }
    return bytes;
}

// A key of 0 to 255 random bytes, zero bytes included.
inline std::string RandomKey(std::mt19937& random) {
    const Bytes bytes =
        RandomBytes(std::uniform_int_distribution<std::size_t>(0, 255)(random), random);
    return {bytes.begin(), bytes.end()};
}
