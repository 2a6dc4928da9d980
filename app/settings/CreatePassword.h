#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace settings {

// The longest creation password that can be set (installer, change dialog) and
// entered (check dialog), in bytes; being the same for both, every password
// that can be set can also be entered.
inline constexpr std::size_t MaxCreatePasswordLength = 32;

// The stored form of a creation password: an Argon2id digest with a fresh
// random salt, as printable text that carries salt and parameters, never
// begins with "*" and fits a short string. Throws std::bad_alloc when the
// digest's working memory cannot be had.
std::string EncodeCreatePassword(std::string_view password);

// Whether the entered password is exactly the one the stored value stands
// for. Values beginning with "*" are matched as the older encoded form, any
// other non-empty value as a digest; an empty value matches nothing. Both
// arguments are short strings: bytes past the 255th are not looked at.
bool CreatePasswordMatches(std::string_view stored, std::string_view entered);

} // namespace settings
