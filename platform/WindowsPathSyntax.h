#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace platform {

struct TWindowsPathParts {
    char letter;
    std::vector<std::string_view> components; // empty for the drive root
};

// Splits "X:\a\b" into its drive letter and components; nullopt when the text
// is not an absolute Windows path this layer accepts (see HostPath).
std::optional<TWindowsPathParts> ParseWindowsPath(std::string_view path);

} // namespace platform
