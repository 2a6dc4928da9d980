#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The host path of a Windows path "X:\dir\file" (also "X:" and "X:\" for the
// drive root; a trailing backslash is allowed). Each component that does not
// exist with the spelling given resolves to an existing entry whose name differs
// only in letter case (the first in byte order when several do); a component
// that matches nothing keeps the spelling given. nullopt for a letter without a
// drive or a malformed path: forward slashes, a drive-relative path ("C:x"),
// empty components, "." or "..".
std::optional<std::string> HostPath(std::string_view windowsPath);

// The Windows form "X:\dir\file" of an absolute host path, through the drive
// whose directory is the longest prefix of it (the lowest letter on a tie).
// nullopt when no drive holds the path or a component holds a backslash.
std::optional<std::string> WindowsPath(std::string_view hostPath);

// The Windows form of the running program's own file; empty if it has none.
std::string GetModuleFileName();

} // namespace platform
