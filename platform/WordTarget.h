#pragma once

#include "platform/ResolvedPath.h"

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// The entry whose attribute word is read or changed: a resolved path, whose
// symbolic link at the last component is never followed (a drive root is),
// or a file already open, which needs no path lookup at all. Each call is the
// matching system call on the one or the other.
class TWordTarget {
public:
    // Implicit: every place that holds a resolved entry can name it.
    TWordTarget(const TResolvedPath& path) : path_(&path) {}
    explicit TWordTarget(int fd) : fd_(fd) {}

    ssize_t GetXattr(const char* name, void* value, size_t size) const;
    bool SetXattr(const char* name, const void* value, size_t size) const;
    bool ChangeMode(mode_t mode) const;

private:
    const TResolvedPath* path_ = nullptr;
    int fd_ = -1;
};

} // namespace platform
