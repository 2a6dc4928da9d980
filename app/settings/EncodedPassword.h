#pragma once

#include <string_view>

namespace settings {

// Matches an entered password against a creation password in the encoded form
// that older settings files hold ("*", a count character, fillers, then three
// characters per password byte). This form is only ever read, never written.
bool EncodedPasswordMatches(std::string_view encoded, std::string_view entered);

} // namespace settings
