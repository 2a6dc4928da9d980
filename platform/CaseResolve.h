#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "<directory>/<name>", without doubling the slash of the root directory "/".
std::string JoinHostPath(const std::string& directory, std::string_view name);

// Appends the components to the host directory `root`. A component that does
// not exist with the spelling given takes the spelling of an existing entry
// that differs from it only in letter case, the first in byte order when
// several do; when none does, it and every later component keep the spelling
// given (that is how a new entry gets the name its creator chose).
std::string ResolveCase(const std::string& root, const std::vector<std::string_view>& components);

} // namespace platform
