/*
 * Turns a Windows path into a host path by parsing it, looking up its drive and resolving letter
 * case below the drive root, recording what was seen on the way. StatEntry reuses that record
 * before falling back to stat or lstat.
 */
#include "platform/ResolvedPath.h"

#include "platform/CaseResolve.h"
#include "platform/DriveMap.h"
#include "platform/WindowsPathSyntax.h"

namespace platform {

std::optional<TResolvedPath> ResolveWindowsPath(std::string_view windowsPath) {
    const std::optional<TWindowsPathParts> parts = ParseWindowsPath(windowsPath);
    if (!parts) {
        return std::nullopt;
    }
    const std::optional<TMappedDrive> drive = MappedDrive(parts->letter);
    if (!drive) {
        return std::nullopt;
    }
    // A path with no components is the drive root itself.
    TResolvedPath path{{}, parts->components.empty()};
    path.host = ResolveCase(drive->root, parts->components, path.seen);
    return path;
}

std::optional<struct stat> StatEntry(const TResolvedPath& path) {
    // A drive root is always stat-ed afresh, following links; for other paths a recorded status or
    // a recorded absence answers without a system call.
    if (!path.isDriveRoot && (path.seen.status || path.seen.missing)) {
        return path.seen.status;
    }
    struct stat status {};
    const int result =
        path.isDriveRoot ? ::stat(path.host.c_str(), &status) : ::lstat(path.host.c_str(), &status);
    if (result != 0) {
        return std::nullopt;
    }
    return status;
}

std::optional<struct stat> StatWindowsPath(std::string_view windowsPath) {
    const std::optional<TResolvedPath> path = ResolveWindowsPath(windowsPath);
    return path ? StatEntry(*path) : std::nullopt;
}

} // namespace platform
