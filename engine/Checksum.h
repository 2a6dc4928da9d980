#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The checksum of one store: a signed 32-bit sum, 0 at the start of each
// definition file, that takes one byte at a time. Each step adds the byte with
// 32-bit wrap-around and keeps the remainder of a division by 0x7FFFFFFF,
// truncated toward zero, so that it has the sign of the sum: a sum of exactly
// 0x7FFFFFFF becomes 0, and one that wraps past it turns negative and stays so
// until later bytes bring it back. Stores already written depend on every
// step, so the result must stay bit for bit the same.
int32_t AddToChecksum(int32_t sum, std::span<const unsigned char> bytes);

} // namespace engine
