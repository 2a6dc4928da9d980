#pragma once

#include <memory>

class TBlowfish;

namespace engine {

// A cipher keyed with the definition file key, under which plain definition
// files hold their folder's password. The key is a setting: the environment
// variable KOLVENA_DEFINITION_KEY, when set and not empty, else a built-in
// default. Plain definition files written under one key cannot be read under
// another.
std::unique_ptr<TBlowfish> DefinitionFileCipher();

} // namespace engine
