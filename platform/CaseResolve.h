#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace platform {

// "<directory>/<name>", without doubling the slash of the root directory "/".
std::string JoinHostPath(const std::string& directory, std::string_view name);

// What resolving a path learned of the entry at the result: its lstat when it
// took one, or that there is none (a directory on the way, or the one that
// would hold it, was read and holds no such name). Neither when it did not
// look.
struct TEntrySeen {
    std::optional<struct stat> status;
    bool missing = false;
};

// Appends the components to the host directory `root`. A component that does
// not exist with the spelling given takes the spelling of an existing entry
// that differs from it only in letter case, the first in byte order when
// several do; when none does, it and every later component keep the spelling
// given (that is how a new entry gets the name its creator chose).
// `seen` receives what the resolution learned of the result, so that the
// caller need not ask again.
std::string ResolveCase(const std::string& root, const std::vector<std::string_view>& components,
                        TEntrySeen& seen);

} // namespace platform
