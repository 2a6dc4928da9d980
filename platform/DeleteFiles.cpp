#include "platform/FileOperationGate.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Deletes wait mostly for the file system (freeing, and on some disks
// discarding, the blocks of each file), not for the processor: a few at a
// time overlap those waits.
constexpr size_t DeletingThreads = 8;

} // namespace

std::vector<bool> DeleteFiles(std::span<const std::string> paths) {
    std::vector<std::optional<std::string>> hosts;
    hosts.reserve(paths.size());
    for (const std::string& path : paths) {
        hosts.push_back(MayProceed(TFileOperation::Delete, path) ? HostPath(path) : std::nullopt);
    }
    // Not a vector<bool>: the threads write to elements side by side.
    std::vector<char> deleted(paths.size(), 0);
    {
        std::vector<std::jthread> threads;
        for (size_t first = 0; first < std::min(DeletingThreads, paths.size()); ++first) {
            threads.emplace_back([&, first] {
                for (size_t i = first; i < hosts.size(); i += DeletingThreads) {
                    deleted[i] = hosts[i] && ::unlink(hosts[i]->c_str()) == 0;
                }
            });
        }
    }
    return {deleted.begin(), deleted.end()};
}

} // namespace platform
