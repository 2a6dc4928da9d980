/*
 * Reads and writes user.DOSATTRIB as hexadecimal text with a "0x" prefix, through the target's
 * extended attribute calls.
 */
#include "platform/DosAttribXattr.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace platform {

namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";

} // namespace

std::optional<uint32_t> ReadDosAttrib(const TWordTarget& target) {
    std::array<char, 64> buffer{};
    const ssize_t length = target.GetXattr(kAttributeName, buffer.data(), buffer.size());
    // A missing attribute, a failed read and an empty value all give nullopt, so the caller falls
    // back to its defaults.
    if (length <= 0) {
        return std::nullopt;
    }
    std::string_view text(buffer.data(), static_cast<size_t>(length));
    // Some writers store the terminating zero byte as well.
    if (text.back() == '\0') {
        text.remove_suffix(1);
    }
    // Only the "0x" or "0X" form is accepted; any other text is treated as absent.
    if (!text.starts_with("0x") && !text.starts_with("0X")) {
        return std::nullopt;
    }
    text.remove_prefix(2);
    uint32_t bits = 0;
    // from_chars in base 16 does not take the prefix itself, which is why the prefix was removed
    // first.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    // The whole rest must be hex digits: "0x22" gives 0x22, while "0x" or "0x22 " is rejected.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return bits;
}

bool WriteDosAttrib(const TWordTarget& target, uint32_t bits) {
    std::array<char, 16> text{};
    // Bits 0x22 give "0x22", which is 4 bytes and is stored without the terminating zero.
    const int length = std::snprintf(text.data(), text.size(), "0x%x", bits);
    const size_t size = static_cast<size_t>(length);
    return target.SetXattr(kAttributeName, text.data(), size);
}

} // namespace platform
