#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text of an initialisation file ("[Section]" lines, then "Key=Value"
// lines), read and edited the way the Windows profile-string functions do it.
// These work on the file's text only; Profile.h reads and writes the files.
namespace platform {

// The value of key in section: names compared without regard to ASCII case,
// the first matching section and key taken, blanks around the value removed,
// and one pair of matching quotes ('...' or "...") around it dropped. None
// when the section or the key is not there.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key);

// The text with key in section set to value. Only the line of that key
// changes; when the key is missing it is added at the end of its section, and
// a missing section is added at the end of the text. New lines take the line
// ending the text already uses. Blanks around the names are dropped. None
// when the names or the value cannot be held in such a file: an empty name, a
// line break anywhere, "]" in the section, "=" in the key or "[" at its start.
std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value);

} // namespace platform
