/*
 * Builds the definition file cipher from the environment variable when it holds a non-empty key,
 * else from the built-in default. The key read from the environment is wiped once the cipher has
 * it.
 */
#include "engine/DefinitionKey.h"

#include "cipher/Blowfish.h"
#include "engine/Wipe.h"
#include "platform/Environment.h"

#include <optional>
#include <string>

namespace engine {

namespace {

constexpr char DefaultDefinitionFileKey[] = "q7Lv#2mKx9";

} // namespace

std::unique_ptr<TBlowfish> DefinitionFileCipher() {
    std::optional<std::string> key = platform::GetEnvironmentVariable("KOLVENA_DEFINITION_KEY");
    if (!key || key->empty()) {
        return std::make_unique<TBlowfish>(DefaultDefinitionFileKey);
    }
    auto cipher = std::make_unique<TBlowfish>(*key);
    WipeString(*key);
    return cipher;
}

} // namespace engine
