#include "engine/Checksum.h"

namespace engine {

namespace {

constexpr int32_t Modulus = 0x7FFFFFFF;

} // namespace

int32_t AddToChecksum(int32_t sum, std::span<const unsigned char> bytes) {
    for (const unsigned char byte : bytes) {
        // Unsigned addition wraps without undefined behaviour; the conversion
        // back to signed is two's complement.
        const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(sum) + byte);
        sum = wrapped % Modulus;
    }
    return sum;
}

} // namespace engine
