#include "engine/WipedSlots.h"

#include <sodium.h>

namespace engine {

TWipedSlots::TWipedSlots(size_t count, size_t size)
    : size_(size), total_(count * size),
      bytes_(std::make_unique_for_overwrite<unsigned char[]>(total_)) {}

TWipedSlots::~TWipedSlots() {
    sodium_memzero(bytes_.get(), total_);
}

} // namespace engine
