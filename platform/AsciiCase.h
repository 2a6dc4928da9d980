#pragma once

#include <string_view>

namespace platform {

// Letter case is ignored the way Windows names ignore it, for the ASCII letters
// only: other bytes of a name are compared as they are.
char AsciiLower(char c);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Negative, zero or positive like strcmp, with ASCII letters folded to lower case.
int CompareIgnoringCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);

} // namespace platform
