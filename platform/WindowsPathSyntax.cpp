/*
 * Checks and splits an absolute drive-letter path: a letter, a colon, then either nothing or a
 * backslash and components separated by single backslashes, with one trailing backslash allowed.
 * The components are views into the caller's text, so that text must outlive the result.
 */
#include "platform/WindowsPathSyntax.h"

namespace platform {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsValidComponent(std::string_view component) {
    return !component.empty() && component != "." && component != "..";
}

} // namespace

std::optional<TWindowsPathParts> ParseWindowsPath(std::string_view path) {
    // A forward slash or an embedded NUL anywhere rejects the path. The two-argument string_view
    // is what puts the NUL into the set.
    if (path.size() < 2 || !IsAsciiLetter(path[0]) || path[1] != ':' ||
        path.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        return std::nullopt;
    }
    TWindowsPathParts parts{path[0], {}};
    std::string_view rest = path.substr(2);
    if (rest.empty()) {
        return parts;
    }
    if (rest.front() != '\\') {
        return std::nullopt;
    }
    rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '\\') {
        rest.remove_suffix(1);
    }
    for (size_t start = 0; !rest.empty();) {
        const size_t separator = rest.find('\\', start);
        const std::string_view component = rest.substr(start, separator - start);
        if (!IsValidComponent(component)) {
            return std::nullopt;
        }
        parts.components.push_back(component);
        if (separator == std::string_view::npos) {
            break;
        }
        start = separator + 1;
    }
    return parts;
}

} // namespace platform
