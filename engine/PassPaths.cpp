// Cutting and building the paths of the files a pass stores and restores.
#include "engine/Folder.h"
#include "platform/Files.h"

namespace {

constexpr unsigned OwnerOnlyDirectory = 0700;

} // namespace

TPathParts TFolder::SplitPath(std::string_view path) {
    const size_t separator = path.rfind('\\');
    if (separator == std::string_view::npos) {
        return {{}, path};
    }
    return {path.substr(0, separator), path.substr(separator + 1)};
}

std::string TFolder::PathPrefix(std::string_view path, int count) {
    size_t end = 0;
    for (int i = 0; i < count; ++i) {
        const size_t separator = path.find('\\', end);
        if (separator == std::string_view::npos) {
            return {};
        }
        end = separator + 1;
    }
    return std::string(path.substr(0, end));
}

// Starting at the second component leaves the drive root alone. A directory
// made here held files that were stored from it, whose readers are unknown,
// so it is the owner's only.
bool TFolder::CreatePath(std::string_view directory) {
    for (int count = 2;; ++count) {
        std::string prefix = PathPrefix(directory, count);
        if (prefix.empty()) {
            return true;
        }
        prefix.pop_back();
        if (!platform::DirectoryExists(prefix) &&
            !platform::CreateDirectory(prefix, OwnerOnlyDirectory)) {
            return false;
        }
    }
}
