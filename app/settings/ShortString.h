#pragma once

#include <cstddef>
#include <string_view>

namespace settings {

// Names, paths and passwords are short strings: a length byte and up to 255
// bytes. Longer values are cut there.
inline constexpr std::size_t ShortStringLength = 255;

inline std::string_view AsShortString(std::string_view text) {
    return text.substr(0, ShortStringLength);
}

} // namespace settings
