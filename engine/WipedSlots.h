#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

namespace engine {

// The memory of a ring of equal slots through which file data passes on its
// way to or from the cipher worker. Slots may hold plain file data, so what
// was used of it is wiped when it dies. Left uninitialised until then: the
// owner fills a slot before it reads from it.
class TWipedSlots {
public:
    TWipedSlots(size_t count, size_t size);
    ~TWipedSlots();
    TWipedSlots(const TWipedSlots&) = delete;
    TWipedSlots& operator=(const TWipedSlots&) = delete;

    unsigned char* Slot(size_t index) { return bytes_.get() + index * size_; }
    // Notes that slot `index` holds data in its first `size` bytes. Slots are
    // taken from the first on, so the bytes used are one run from the start:
    // the run the wipe covers.
    void Used(size_t index, size_t size) { used_ = std::max(used_, index * size_ + size); }

private:
    size_t size_;
    size_t used_ = 0;
    std::unique_ptr<unsigned char[]> bytes_;
};

} // namespace engine
