#pragma once

#include "engine/WipedSlots.h"
#include "platform/Files.h"

#include <cstddef>

namespace engine {

// Reads a file in 256 KiB pieces and hands them out in the sizes its caller
// asks for, so that a pass moving 8192-byte chunks makes one read call per
// 32 of them. What it hands out is exactly what reading the file directly
// would give: a request that the file cannot fill whole fails, as a short
// read does. The pieces go through memory the caller owns (one slot of
// PieceSize), which may hold plain file data and is wiped when it dies: a pass
// reads thousands of files through the same memory. The file stays the
// caller's; its position runs ahead of what has been handed out by what the
// memory still holds.
class TReadAhead {
public:
    static constexpr size_t PieceSize = 256 << 10;

    TReadAhead(platform::TFile& file, TWipedSlots& memory) : file_(file), memory_(memory) {}
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // Copies the next `count` bytes to `destination`; false when the file
    // ends (or a read fails) before `count` bytes.
    bool ReadExact(void* destination, size_t count);
    // True when nothing is left to hand out.
    bool AtEnd();

private:
    // Reads the next piece into the memory, which is used up.
    void Refill();

    platform::TFile& file_;
    TWipedSlots& memory_;
    size_t next_ = 0;
    size_t end_ = 0;
    // A read stopped short of what it asked for: the file ended.
    bool endSeen_ = false;
};

} // namespace engine
