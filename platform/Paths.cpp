/*
 * Converts between Windows paths and host paths. HostPath delegates to ResolveWindowsPath and
 * keeps only the host string. WindowsPath normalises a host path, picks the mapped drive whose
 * root is its longest prefix and writes the remainder after the drive letter with backslashes.
 * GetModuleFileName applies WindowsPath to the program file that /proc/self/exe links to.
 */
#include "platform/Paths.h"

#include "platform/DriveMap.h"
#include "platform/ResolvedPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// The part of `hostPath` below `root`, or nullopt when the path is not inside
// it. Both are normalised, absolute and without trailing slashes.
std::optional<std::string_view> PathBelowRoot(std::string_view hostPath, std::string_view root) {
    // The filesystem root holds every absolute path; dropping the leading slash gives the relative
    // remainder.
    if (root == "/") {
        return hostPath.substr(1);
    }
    if (!hostPath.starts_with(root)) {
        return std::nullopt;
    }
    const std::string_view rest = hostPath.substr(root.size());
    if (rest.empty()) {
        return rest;
    }
    // A slash must follow the root, so root "/a/b" does not match "/a/bc".
    return rest.front() == '/' ? std::optional(rest.substr(1)) : std::nullopt;
}

std::string NormalisedHostPath(std::string_view hostPath) {
    std::string normal = std::filesystem::path(hostPath).lexically_normal().string();
    // lexically_normal keeps the trailing slash of input such as "/a/b/", which would spoil the
    // prefix match against drive roots.
    if (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

} // namespace

std::optional<std::string> HostPath(std::string_view windowsPath) {
    std::optional<TResolvedPath> path = ResolveWindowsPath(windowsPath);
    if (!path) {
        return std::nullopt;
    }
    return std::move(path->host);
}

std::optional<std::string> WindowsPath(std::string_view hostPath) {
    if (hostPath.empty() || hostPath.front() != '/') {
        return std::nullopt;
    }
    const std::string normal = NormalisedHostPath(hostPath);
    const std::shared_ptr<const TDriveMap> map = CurrentDriveMap();
    std::optional<std::string> best;
    size_t bestRootLength = 0;
    for (size_t index = 0; index < map->size(); ++index) {
        const std::optional<TMappedDrive>& drive = (*map)[index];
        // Only a strictly longer root replaces the best match, so on equal lengths the lowest
        // letter, met first, wins.
        if (!drive || (best && drive->root.size() <= bestRootLength)) {
            continue;
        }
        const std::optional<std::string_view> below = PathBelowRoot(normal, drive->root);
        if (below) {
            best = std::string{static_cast<char>('A' + index), ':', '\\'}.append(*below);
            bestRootLength = drive->root.size();
        }
    }
    // Separators are still '/' here, so any backslash after "X:\" comes from a host name and has
    // no Windows form.
    if (!best || best->find('\\', 3) != std::string::npos) {
        return std::nullopt;
    }
    std::replace(best->begin(), best->end(), '/', '\\');
    return best;
}

std::string GetModuleFileName() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return WindowsPath(program.string()).value_or(std::string());
}

} // namespace platform
