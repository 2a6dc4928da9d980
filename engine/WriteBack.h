#pragma once

#include "platform/FileSystemSync.h"
#include "platform/Files.h"

#include <cstddef>
#include <functional>

namespace engine {

// Starts the write-back of a file, or of a drive's file system, each time a
// few MiB more have been written to it, so that the disk works while the pass
// still reads and enciphers, and the flush that ends the pass has little left
// to wait for.
class TWriteBackPacer {
public:
    static constexpr size_t Step = 4 << 20;

    explicit TWriteBackPacer(platform::TFile& file) : start_([&file] { file.StartWriteBack(); }) {}
    explicit TWriteBackPacer(platform::TFileSystemSync& sync)
        : start_([&sync] { sync.StartSync(); }) {}

    // Counts `count` bytes written.
    void Written(size_t count);

private:
    std::function<void()> start_;
    size_t sinceLastStart_ = 0;
};

} // namespace engine
