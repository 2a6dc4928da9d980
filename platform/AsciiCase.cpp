/*
 * Compares names byte by byte, folding only the ASCII letters A to Z; the equality and suffix
 * tests build on CompareIgnoringCase.
 */
#include "platform/AsciiCase.h"

#include <algorithm>

namespace platform {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // Comparing as unsigned sorts bytes of 0x80 and above after ASCII whatever the signedness
        // of char.
        const auto left = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto right = static_cast<unsigned char>(AsciiLower(b[i]));
        if (left != right) {
            return left < right ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    // A prefix sorts first: "ab" comes before "ABC".
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return CompareIgnoringCase(a, b) == 0;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // The size test comes first, so the substr offset cannot underflow.
    return text.size() >= suffix.size() &&
           EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace platform
