#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names of the regular files and directories in a directory that FindFiles
// leaves out because they hold a backslash: they have no Windows path, so
// nothing above this layer can reach them. Sorted by bytes; empty when the
// directory cannot be read.
std::vector<std::string> NamesWithoutWindowsPath(std::string_view windowsDirectory);

} // namespace platform
