#pragma once

#include "platform/Files.h"

#include <cstddef>

namespace engine {

// Starts the write-back of a file each time a few MiB more have been written
// to it, so that the disk works while the pass still reads and enciphers, and
// the flush that ends the pass has little left to wait for. Small files never
// reach the step: one file system sync covers them more cheaply.
class TWriteBackPacer {
public:
    static constexpr size_t Step = 4 << 20;

    explicit TWriteBackPacer(platform::TFile& file) : file_(file) {}

    // Counts `count` bytes written to the file.
    void Written(size_t count);

private:
    platform::TFile& file_;
    size_t sinceLastStart_ = 0;
};

} // namespace engine
