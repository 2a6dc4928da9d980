#pragma once

#include <string>

namespace platform {

// The host directory that holds all state of the platform layer (the drive map
// and drive C): $KOLVENA_PREFIX, else $XDG_DATA_HOME/kolvena, else
// ~/.local/share/kolvena. Computed from the environment on every call, so a
// change of KOLVENA_PREFIX takes effect at once; missing directories on the way
// are created with owner-only permissions (0700).
std::string PrefixDirectory();

// The same directory as PrefixDirectory, without creating anything: for
// callers that look for a file in it and create the prefix only when that
// file is missing.
std::string ChosenPrefixDirectory();

} // namespace platform
