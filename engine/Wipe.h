#pragma once

#include <string>

namespace engine {

// Overwrites every byte the string holds, spare capacity included, and empties
// it. For passwords and keys, which must not linger in memory after use.
void WipeString(std::string& text);

} // namespace engine
