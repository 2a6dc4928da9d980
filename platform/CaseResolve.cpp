#include "platform/CaseResolve.h"

#include "platform/AsciiCase.h"
#include "platform/DirectoryStream.h"

#include <optional>
#include <sys/stat.h>

namespace platform {

namespace {

std::optional<struct stat> LinkStatus(const std::string& hostPath) {
    struct stat status {};
    if (::lstat(hostPath.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status;
}

std::optional<std::string> FindCaseVariant(const std::string& directory, std::string_view name) {
    const TDirectoryStream stream = OpenDirectoryStream(directory);
    if (!stream) {
        return std::nullopt;
    }
    std::optional<std::string> first;
    while (const dirent* entry = ::readdir(stream.get())) {
        const std::string_view candidate = entry->d_name;
        if (EqualsIgnoringCase(candidate, name) && (!first || candidate < *first)) {
            first = std::string(candidate);
        }
    }
    return first;
}

// Each component in turn: the spelling given when it exists, else its first
// case variant; after a component that matches nothing, the spellings given.
std::string ResolveComponentByComponent(const std::string& root,
                                        const std::vector<std::string_view>& components,
                                        TEntrySeen& seen) {
    std::string resolved = root;
    bool searching = true;
    for (std::string_view component : components) {
        std::string next = JoinHostPath(resolved, component);
        seen.status = searching ? LinkStatus(next) : std::nullopt;
        if (searching && !seen.status) {
            const std::optional<std::string> variant = FindCaseVariant(resolved, component);
            searching = variant.has_value();
            if (variant) {
                next = JoinHostPath(resolved, *variant);
            }
        }
        resolved = std::move(next);
    }
    seen.missing = !searching;
    return resolved;
}

} // namespace

std::string JoinHostPath(const std::string& directory, std::string_view name) {
    std::string joined = directory;
    if (joined.empty() || joined.back() != '/') {
        joined += '/';
    }
    return joined.append(name);
}

std::string ResolveCase(const std::string& root, const std::vector<std::string_view>& components,
                        TEntrySeen& seen) {
    seen = {};
    std::string exact = root;
    for (std::string_view component : components) {
        exact = JoinHostPath(exact, component);
    }
    if (components.empty()) {
        return exact;
    }
    // The common case, an existing path spelled as on disk, costs one lstat.
    seen.status = LinkStatus(exact);
    if (seen.status) {
        return exact;
    }
    // A parent spelled as on disk resolves to itself component by component,
    // so a new entry in an existing directory, the common miss, is looked
    // for in that directory alone.
    if (components.size() > 1) {
        const std::string parent = exact.substr(0, exact.size() - components.back().size() - 1);
        if (LinkStatus(parent)) {
            const std::optional<std::string> variant = FindCaseVariant(parent, components.back());
            seen.missing = !variant;
            return variant ? JoinHostPath(parent, *variant) : exact;
        }
    }
    return ResolveComponentByComponent(root, components, seen);
}

} // namespace platform
