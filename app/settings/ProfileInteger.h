#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace settings {

// An integer value of a settings file as the system it was written for reads
// one: decimal with an optional sign, or hexadecimal after "$", or after
// "0x"/"0X" when more follows the prefix. Hexadecimal takes up to 32 bits and
// wraps into the signed range; anything else, including a decimal number out
// of range, is no integer.
std::optional<int32_t> ParseProfileInteger(std::string_view text);

} // namespace settings
