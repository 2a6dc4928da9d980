#pragma once

#include <cstddef>
#include <memory>

namespace engine {

// The memory of a ring of equal slots through which file data passes on its
// way to or from the cipher worker. Slots may hold plain file data, so all of
// it is wiped when it dies. Left uninitialised until then: the owner fills a
// slot before it reads from it.
class TWipedSlots {
public:
    TWipedSlots(size_t count, size_t size);
    ~TWipedSlots();
    TWipedSlots(const TWipedSlots&) = delete;
    TWipedSlots& operator=(const TWipedSlots&) = delete;

    unsigned char* Slot(size_t index) const { return bytes_.get() + index * size_; }

private:
    size_t size_;
    size_t total_;
    std::unique_ptr<unsigned char[]> bytes_;
};

} // namespace engine
