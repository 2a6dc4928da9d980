#pragma once

#include <string>

namespace platform {

// The user's home directory: $HOME, else the password database entry; empty
// when neither is known.
std::string HomeDirectory();

} // namespace platform
