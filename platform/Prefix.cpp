/*
 * Picks the host directory for the platform layer's state from KOLVENA_PREFIX, XDG_DATA_HOME or
 * the home directory, then makes it absolute and normalised. PrefixDirectory also creates it and
 * any missing parents with mode 0700, while ChosenPrefixDirectory only computes it.
 */
#include "platform/Prefix.h"

#include "platform/Environment.h"
#include "platform/HomeDirectory.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace platform {

namespace {

std::string Environment(std::string_view name) {
    return GetEnvironmentVariable(name).value_or(std::string());
}

std::string ChosenPrefix() {
    const std::string explicitPrefix = Environment("KOLVENA_PREFIX");
    if (!explicitPrefix.empty()) {
        return explicitPrefix;
    }
    // The XDG base directory rules ignore a relative value.
    const std::string dataHome = Environment("XDG_DATA_HOME");
    if (!dataHome.empty() && dataHome.front() == '/') {
        return dataHome + "/kolvena";
    }
    return HomeDirectory() + "/.local/share/kolvena";
}

// mkdir -p with mode 0700 for every directory it has to make; existing
// directories keep their permissions.
void CreateOwnerOnly(const std::string& directory) {
    if (::mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST) {
        return;
    }
    const std::string parent = std::filesystem::path(directory).parent_path().string();
    // Only a missing parent (ENOENT) leads to recursion; the parent_path tests stop it at "/",
    // whose parent is itself, and at a relative name without a parent. Other errors, and the
    // result of the second mkdir, are not reported.
    if (errno == ENOENT && !parent.empty() && parent != directory) {
        CreateOwnerOnly(parent);
        ::mkdir(directory.c_str(), 0700);
    }
}

} // namespace

std::string PrefixDirectory() {
    std::string prefix = ChosenPrefixDirectory();
    CreateOwnerOnly(prefix);
    return prefix;
}

std::string ChosenPrefixDirectory() {
    const std::filesystem::path chosen = ChosenPrefix();
    std::error_code error;
    // When absolute fails, the chosen path is normalised as given.
    const std::filesystem::path absolute = std::filesystem::absolute(chosen, error);
    std::string prefix = (error ? chosen : absolute).lexically_normal().string();
    // Trailing slashes are stripped, so "/x/kolvena/" from KOLVENA_PREFIX becomes "/x/kolvena",
    // while "/" stays as it is.
    while (prefix.size() > 1 && prefix.back() == '/') {
        prefix.pop_back();
    }
    return prefix;
}

} // namespace platform
