/*
 * Owns the slot memory uninitialised and zeroes only the used prefix on destruction.
 */
#include "engine/WipedSlots.h"

#include <sodium.h>

namespace engine {

TWipedSlots::TWipedSlots(size_t count, size_t size)
    : size_(size), bytes_(std::make_unique_for_overwrite<unsigned char[]>(count * size)) {}

TWipedSlots::~TWipedSlots() {
    sodium_memzero(bytes_.get(), used_);
}

} // namespace engine
