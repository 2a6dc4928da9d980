#pragma once

#include "platform/WordTarget.h"

#include <cstdint>

namespace platform {

// The attribute word of the regular file or directory `target` whose status is
// `status` (see GetFileAttributes).
uint32_t AttributeWord(const TWordTarget& target, const struct stat& status);

// Gives `target`, whose status is `status`, the attribute word `attributes`
// (see SetFileAttributes); the caller has asked the file operation hook.
bool SetAttributeWord(const TWordTarget& target, const struct stat& status, uint32_t attributes);

} // namespace platform
