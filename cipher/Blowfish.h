#pragma once

#include <cstdint>
#include <string_view>

// The 64-bit block cipher under which folder data and stored folder passwords
// are enciphered: the round function and S-boxes of the published Blowfish
// algorithm, with 8 rounds, 10 subkeys that start at zero and two changed
// table words. Blocks are enciphered one by one, without chaining. Files
// already written depend on every detail, so none of it may change.
class TBlowfish {
public:
    static constexpr unsigned Rounds = 8;
    static constexpr unsigned Subkeys = Rounds + 2;
    static constexpr unsigned MaxKeyLength = 255;

    // The table every key schedule starts from, S0 to S3.
    static const uint32_t FixedSBoxes[4][256];

    // Keys are raw bytes; longer keys are cut at MaxKeyLength bytes.
    explicit TBlowfish(std::string_view key);
    ~TBlowfish();
    TBlowfish(const TBlowfish&) = delete;
    TBlowfish& operator=(const TBlowfish&) = delete;

    void SetKey(std::string_view key);

    // One block as two words, replaced in place.
    void Encipher(uint32_t& L, uint32_t& R) const;
    void Decipher(uint32_t& L, uint32_t& R) const;

    // Work in place on blocks 0 to LastWord / 2 of the buffer, LastWord being
    // the index of its last 32-bit word; each block is two little-endian words,
    // L first.
    void EncryptBuffer(void* buffer, unsigned LastWord) const;
    void DecryptBuffer(void* buffer, unsigned LastWord) const;

private:
    void MixKeyIntoSubkeys();
    void GenerateSubkeysAndSBoxes();

    uint32_t SBoxes[4][256];
    // Subkeys 0 to 9; entry 10 is zeroed by the key schedule and read by no
    // round.
    uint32_t PArray[Subkeys + 1];
    // Length byte, then the key bytes; byte 1 stays zero for an empty key.
    unsigned char Key[MaxKeyLength + 1];
};
