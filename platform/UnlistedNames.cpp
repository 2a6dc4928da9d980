/*
 * Lists the entries of one directory whose names contain a backslash and that stat as regular
 * files or directories, then returns them sorted. A path that does not resolve yields a default
 * stream and, like an unreadable directory, an empty list.
 */
#include "platform/UnlistedNames.h"

#include "platform/CaseResolve.h"
#include "platform/DirectoryStream.h"
#include "platform/ResolvedPath.h"

#include <algorithm>

namespace platform {

namespace {

bool IsFileOrDirectory(const std::string& directory, std::string_view name) {
    const std::optional<struct stat> status = StatEntry({JoinHostPath(directory, name), false});
    return status && (S_ISREG(status->st_mode) || S_ISDIR(status->st_mode));
}

} // namespace

std::vector<std::string> NamesWithoutWindowsPath(std::string_view windowsDirectory) {
    std::vector<std::string> names;
    const std::optional<TResolvedPath> directory = ResolveWindowsPath(windowsDirectory);
    const TDirectoryStream stream =
        directory ? OpenDirectoryStream(directory->host) : TDirectoryStream();
    while (stream) {
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            break;
        }
        const std::string_view name = entry->d_name;
        // The backslash test runs first, so names without one cost no stat. The directory is
        // dereferenced only inside the loop, which runs only when resolution gave a stream.
        if (name.find('\\') != std::string_view::npos && IsFileOrDirectory(directory->host, name)) {
            names.emplace_back(name);
        }
    }
    // readdir returns entries in no set order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace platform
