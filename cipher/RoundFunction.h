#pragma once

#include <cstdint>

// F of the round: the four bytes of x, most significant first, index S0 to S3.
inline uint32_t RoundFunction(const uint32_t (&sboxes)[4][256], uint32_t x) {
    const uint32_t a = sboxes[0][x >> 24];
    const uint32_t b = sboxes[1][(x >> 16) & 0xFF];
    const uint32_t c = sboxes[2][(x >> 8) & 0xFF];
    const uint32_t d = sboxes[3][x & 0xFF];
    return ((a + b) ^ c) + d;
}
