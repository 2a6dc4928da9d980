// The buffer routines: the same cipher as Encipher and Decipher, shaped for
// speed, since the passes spend nearly all their time here.
#include "cipher/Blowfish.h"
#include "cipher/RoundFunction.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <sodium.h>

namespace {

using SubkeyArray = uint32_t[TBlowfish::Subkeys];

// Blocks enciphered side by side. Their rounds do not depend on each other, so
// the processor overlaps the table lookups of one block with those of the
// others instead of waiting for each in turn.
constexpr size_t Lanes = 4;
constexpr size_t BlockBytes = 8;

uint32_t LoadLittleEndian(const unsigned char* bytes) {
    uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap32(word);
    }
    return word;
}

void StoreLittleEndian(unsigned char* bytes, uint32_t word) {
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap32(word);
    }
    std::memcpy(bytes, &word, sizeof word);
}

// Enciphers N consecutive blocks in place. Deciphering is the same walk with
// the subkeys in reverse order. L and R take turns as the round's input
// instead of being exchanged after every round.
template <size_t N>
void CipherBlocks(const uint32_t (&sboxes)[4][256], const SubkeyArray& subkeys,
                  unsigned char* bytes) {
    uint32_t L[N];
    uint32_t R[N];
#pragma GCC unroll 8
    for (size_t n = 0; n < N; ++n) {
        L[n] = LoadLittleEndian(bytes + n * BlockBytes);
        R[n] = LoadLittleEndian(bytes + n * BlockBytes + 4);
    }
#pragma GCC unroll 8
    for (unsigned i = 0; i < TBlowfish::Rounds; i += 2) {
#pragma GCC unroll 8
        for (size_t n = 0; n < N; ++n) {
            L[n] ^= subkeys[i];
            R[n] ^= RoundFunction(sboxes, L[n]);
        }
#pragma GCC unroll 8
        for (size_t n = 0; n < N; ++n) {
            R[n] ^= subkeys[i + 1];
            L[n] ^= RoundFunction(sboxes, R[n]);
        }
    }
#pragma GCC unroll 8
    for (size_t n = 0; n < N; ++n) {
        StoreLittleEndian(bytes + n * BlockBytes, R[n] ^ subkeys[TBlowfish::Rounds + 1]);
        StoreLittleEndian(bytes + n * BlockBytes + 4, L[n] ^ subkeys[TBlowfish::Rounds]);
    }
}

// Blocks 0 to lastWord / 2: whole groups of Lanes blocks, then the rest one by
// one. The subkeys are a local copy, so that the compiler knows the stores into
// the buffer cannot change them; the copy is wiped afterwards like the object's.
void CipherBuffer(const uint32_t (&sboxes)[4][256], const SubkeyArray& subkeys, void* buffer,
                  unsigned lastWord) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    const size_t blocks = size_t{lastWord} / 2 + 1;
    size_t block = 0;
    for (; block + Lanes <= blocks; block += Lanes) {
        CipherBlocks<Lanes>(sboxes, subkeys, bytes + block * BlockBytes);
    }
    for (; block < blocks; ++block) {
        CipherBlocks<1>(sboxes, subkeys, bytes + block * BlockBytes);
    }
}

} // namespace

void TBlowfish::EncryptBuffer(void* buffer, unsigned LastWord) const {
    SubkeyArray subkeys;
    std::copy_n(PArray, TBlowfish::Subkeys, subkeys);
    CipherBuffer(SBoxes, subkeys, buffer, LastWord);
    sodium_memzero(subkeys, sizeof subkeys);
}

void TBlowfish::DecryptBuffer(void* buffer, unsigned LastWord) const {
    SubkeyArray subkeys;
    std::reverse_copy(PArray, PArray + TBlowfish::Subkeys, subkeys);
    CipherBuffer(SBoxes, subkeys, buffer, LastWord);
    sodium_memzero(subkeys, sizeof subkeys);
}
