#pragma once

#include "platform/ResolvedPath.h"

#include <cstdint>
#include <optional>

namespace platform {

// The attribute bits kept in the extended attribute user.DOSATTRIB, hex text
// such as "0x22", the form other Linux programs that keep DOS attributes use.
// nullopt when the entry has none or it cannot be read or understood.
std::optional<uint32_t> ReadDosAttrib(const TResolvedPath& path);
bool WriteDosAttrib(const TResolvedPath& path, uint32_t bits);

} // namespace platform
