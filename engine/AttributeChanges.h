#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Turns attribute bits (faReadOnly, faHidden, ...) of an existing file or
// directory on or off and keeps the others as they are. False when the entry
// has no attribute word or the change fails.
bool AddAttributes(std::string_view path, uint32_t bits);
bool ClearAttributes(std::string_view path, uint32_t bits);

} // namespace engine
