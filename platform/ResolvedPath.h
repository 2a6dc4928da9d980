#pragma once

#include "platform/CaseResolve.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace platform {

struct TResolvedPath {
    std::string host;
    bool isDriveRoot; // "X:\" itself: the configured directory of the drive
    // What resolving learned of the entry at `host`; it spares StatEntry a
    // second look.
    TEntrySeen seen{};
};

// HostPath with the knowledge whether the path names a drive root.
std::optional<TResolvedPath> ResolveWindowsPath(std::string_view windowsPath);

// The status of the entry at the path. A symbolic link at the last component is
// not followed (its own status is given), except at a drive root, which is
// whatever directory the drive map names.
std::optional<struct stat> StatEntry(const TResolvedPath& path);

// Resolves and stats in one step; nullopt when either fails.
std::optional<struct stat> StatWindowsPath(std::string_view windowsPath);

} // namespace platform
