#pragma once

#include <vector>

namespace engine {

// The letters of the fixed drives, A to Z in this order: every drive loop of
// the engine runs over them, since folders live on fixed drives only.
std::vector<char> FixedDriveLetters();

} // namespace engine
