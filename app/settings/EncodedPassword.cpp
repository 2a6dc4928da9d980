#include "app/settings/EncodedPassword.h"

#include <cstddef>
#include <optional>

namespace settings {

namespace {

// Stored values shorter than this match no password at all.
constexpr std::ptrdiff_t ShortestEncodedLength = 4;

// The low four bits of (code - 1): the fillers and multiples of 32 that the
// encoder added carry no information and drop out here.
unsigned Nibble(unsigned char code) {
    return (static_cast<unsigned>(code) - 1u) & 0x0Fu;
}

// The character at a position counted from 1; none past either end.
std::optional<unsigned char> CharacterAt(std::string_view text, std::ptrdiff_t position) {
    if (position < 1 || position > static_cast<std::ptrdiff_t>(text.size())) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)]);
}

// The password byte held by the high character at a position and the low
// character after it; none when either lies past the end.
std::optional<unsigned> DecodedByte(std::string_view encoded, std::ptrdiff_t highPosition) {
    const auto high = CharacterAt(encoded, highPosition);
    const auto low = CharacterAt(encoded, highPosition + 1);
    if (!high || !low) {
        return std::nullopt;
    }
    return 16u * Nibble(*high) + Nibble(*low);
}

} // namespace

bool EncodedPasswordMatches(std::string_view encoded, std::string_view entered) {
    const auto length = static_cast<std::ptrdiff_t>(encoded.size());
    if (length < ShortestEncodedLength) {
        return false;
    }
    const std::ptrdiff_t k = static_cast<unsigned char>(encoded[1]) - 33;
    // The remainder is not looked at; C++ division truncates towards zero,
    // which is what a negative numerator (a large k) needs.
    const std::ptrdiff_t count = (length - k - 1) / 3;
    if (count != static_cast<std::ptrdiff_t>(entered.size())) {
        return false;
    }
    for (std::ptrdiff_t i = 1; i <= count; ++i) {
        const unsigned expected =
            static_cast<unsigned char>(entered[static_cast<std::size_t>(i - 1)]);
        if (DecodedByte(encoded, k + 1 + 3 * i) != expected) {
            return false;
        }
    }
    return true;
}

} // namespace settings
