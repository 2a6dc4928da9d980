#include "cipher/Blowfish.h"

#include "cipher/RoundFunction.h"

#include <algorithm>
#include <cstring>
#include <sodium.h>
#include <utility>

TBlowfish::TBlowfish(std::string_view key) {
    SetKey(key);
}

TBlowfish::~TBlowfish() {
    sodium_memzero(SBoxes, sizeof SBoxes);
    sodium_memzero(PArray, sizeof PArray);
    sodium_memzero(Key, sizeof Key);
}

void TBlowfish::SetKey(std::string_view key) {
    // Clearing the whole array first makes an empty key read as one zero
    // byte, whatever key the object held before.
    sodium_memzero(Key, sizeof Key);
    const size_t length = std::min<size_t>(key.size(), MaxKeyLength);
    Key[0] = static_cast<unsigned char>(length);
    std::memcpy(Key + 1, key.data(), length);

    std::memcpy(SBoxes, FixedSBoxes, sizeof SBoxes);
    std::fill(std::begin(PArray), std::end(PArray), 0u);
    MixKeyIntoSubkeys();
    GenerateSubkeysAndSBoxes();
}

// Each subkey takes the next four key bytes, the first in the most significant
// byte, wrapping round the key as often as needed. Position 1 is the first key
// byte; an empty key keeps reading position 1.
void TBlowfish::MixKeyIntoSubkeys() {
    unsigned position = 1;
    for (unsigned i = 0; i < Subkeys; ++i) {
        uint32_t word = 0;
        for (int byte = 0; byte < 4; ++byte) {
            word = (word << 8) | Key[position];
            if (++position > Key[0]) {
                position = 1;
            }
        }
        PArray[i] ^= word;
    }
}

// Replaces the subkeys, then the S-boxes, by a chain of encipherments of the
// all-zero block; later steps use the S-boxes as they change.
void TBlowfish::GenerateSubkeysAndSBoxes() {
    uint32_t L = 0;
    uint32_t R = 0;
    for (unsigned i = 0; i < Subkeys; i += 2) {
        Encipher(L, R);
        PArray[i] = L;
        PArray[i + 1] = R;
    }
    for (auto& box : SBoxes) {
        for (unsigned k = 0; k < 256; k += 2) {
            Encipher(L, R);
            box[k] = L;
            box[k + 1] = R;
        }
    }
}

void TBlowfish::Encipher(uint32_t& L, uint32_t& R) const {
    for (unsigned i = 0; i < Rounds; ++i) {
        L ^= PArray[i];
        R ^= RoundFunction(SBoxes, L);
        std::swap(L, R);
    }
    std::swap(L, R);
    R ^= PArray[Rounds];
    L ^= PArray[Rounds + 1];
}

void TBlowfish::Decipher(uint32_t& L, uint32_t& R) const {
    for (unsigned i = Rounds + 1; i > 1; --i) {
        L ^= PArray[i];
        R ^= RoundFunction(SBoxes, L);
        std::swap(L, R);
    }
    std::swap(L, R);
    R ^= PArray[1];
    L ^= PArray[0];
}
