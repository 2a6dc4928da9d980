#pragma once

#include "platform/WordTarget.h"

#include <cstdint>
#include <optional>

namespace platform {

// The attribute bits kept in the extended attribute user.DOSATTRIB, hex text
// such as "0x22", the form other Linux programs that keep DOS attributes use.
// nullopt when the entry has none or it cannot be read or understood.
std::optional<uint32_t> ReadDosAttrib(const TWordTarget& target);
bool WriteDosAttrib(const TWordTarget& target, uint32_t bits);

} // namespace platform
