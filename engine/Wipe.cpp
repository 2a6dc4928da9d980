#include "engine/Wipe.h"

#include <sodium.h>

namespace engine {

void WipeString(std::string& text) {
    // Growing to the capacity never reallocates, and makes the spare bytes
    // part of the string, so that they may be written.
    text.resize(text.capacity());
    sodium_memzero(text.data(), text.size());
    text.clear();
}

} // namespace engine
