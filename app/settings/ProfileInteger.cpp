/*
 * Parses a settings value into a 32-bit signed integer. A "0x" or "0X" prefix is checked first and
 * takes no sign; otherwise one leading sign is dropped, and "$" then selects hexadecimal, else
 * decimal. ParseDigits turns what remains into a 64-bit magnitude, and Signed range-checks it and
 * applies the sign by wrapping.
 */
#include "app/settings/ProfileInteger.h"

#include <charconv>

namespace settings {

namespace {

constexpr uint64_t LargestHexadecimal = 0xFFFFFFFFu;
constexpr uint64_t LargestPositiveDecimal = 0x7FFFFFFFu;

bool HasHexadecimalPrefix(std::string_view text) {
    // Longer than two, so a bare "0x" falls to decimal, where parsing stops at the 'x' and fails.
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// Digits only, all of them used: no sign, no prefix, no blanks.
std::optional<uint64_t> ParseDigits(std::string_view digits, int base) {
    uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    // For an unsigned target, from_chars takes no sign, so "--5" fails, and a magnitude beyond 64
    // bits fails as out of range.
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<int32_t> Signed(std::optional<uint64_t> magnitude, uint64_t largest, bool negative) {
    if (!magnitude || *magnitude > largest) {
        return std::nullopt;
    }
    // Example: "-2147483648" gives 0x80000000, negated to 0x80000000, which is INT32_MIN;
    // "$FFFFFFFF" gives -1.
    const auto bits = static_cast<uint32_t>(*magnitude);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

} // namespace

std::optional<int32_t> ParseProfileInteger(std::string_view text) {
    if (HasHexadecimalPrefix(text)) {
        return Signed(ParseDigits(text.substr(2), 16), LargestHexadecimal, false);
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    if (text.starts_with('$')) {
        return Signed(ParseDigits(text.substr(1), 16), LargestHexadecimal, negative);
    }
    // One more for negative, so -2147483648 is allowed while 2147483648 is not.
    return Signed(ParseDigits(text, 10), LargestPositiveDecimal + (negative ? 1 : 0), negative);
}

} // namespace settings
