#pragma once

#include "platform/ResolvedPath.h"

#include <cstdint>

namespace platform {

// The attribute word of the regular file or directory at `path` whose status is
// `status` (see GetFileAttributes).
uint32_t AttributeWord(const TResolvedPath& path, const struct stat& status);

} // namespace platform
