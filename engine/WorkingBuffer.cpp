/*
 * Record helpers of the working buffer, each working at offset 0: zeroing, length-prefixed strings
 * and little-endian 32-bit numbers.
 */
#include "engine/WorkingBuffer.h"

#include <algorithm>
#include <cstring>
#include <sodium.h>

namespace engine {

// sodium_memzero, unlike memset, is not left out when the buffer dies next.
void TWorkingBuffer::Zero() {
    sodium_memzero(bytes_.data(), bytes_.size());
}

void TWorkingBuffer::PutShortString(std::string_view text, size_t recordSize) {
    // With recordSize 256, the text is cut to 255 bytes, which also always fits the single length
    // byte.
    const size_t length = std::min(text.size(), recordSize - 1);
    bytes_[0] = static_cast<unsigned char>(length);
    std::memcpy(bytes_.data() + 1, text.data(), length);
}

std::string TWorkingBuffer::ShortString(size_t recordSize) const {
    // The cap keeps a corrupt length byte from reading past the record.
    const size_t length = std::min<size_t>(bytes_[0], recordSize - 1);
    return std::string(reinterpret_cast<const char*>(bytes_.data()) + 1, length);
}

void TWorkingBuffer::PutInt32(int32_t value) {
    const auto word = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        // Byte i takes bits 8i to 8i+7, so 0x01020304 is stored as 04 03 02 01.
        bytes_[i] = static_cast<unsigned char>(word >> (8 * i));
    }
}

int32_t TWorkingBuffer::Int32() const {
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) {
        word |= uint32_t{bytes_[i]} << (8 * i);
    }
    // The cast restores negative values: bytes FF FF FF FF read back as -1.
    return static_cast<int32_t>(word);
}

} // namespace engine
