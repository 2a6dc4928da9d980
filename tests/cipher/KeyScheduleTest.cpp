/*
 * Tests the key schedule only through the ciphertext of one fixed 8192-byte probe, so two keys
 * count as equivalent exactly when their probes match. Parameterized pairs pin down how key bytes
 * repeat and are cut and which differences must count. Separate tests check that SetKey keeps
 * nothing of the previous key and that Decipher undoes Encipher.
 */
#include "RandomBytes.h"
#include "cipher/Blowfish.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// 8192 / 4 - 1: the index of the last 32-bit word, so all 1024 blocks of the probe are enciphered.
constexpr unsigned WholeBufferLastWord = 2047;

// A full working buffer of fixed random bytes enciphered under the key. Two
// keys that give the same probe give the same cipher; any difference in the
// subkeys or S-boxes changes nearly every block.
Bytes EncryptedProbe(TBlowfish& cipher) {
    // A fixed seed gives every probe the same plaintext, so probes can differ only through the
    // key.
    std::mt19937 random(7);
    Bytes buffer = RandomBytes(8192, random);
    cipher.EncryptBuffer(buffer.data(), WholeBufferLastWord);
    return buffer;
}

Bytes EncryptedProbe(const std::string& key) {
    TBlowfish cipher(key);
    return EncryptedProbe(cipher);
}

std::string Bytes40() {
    std::string key;
    for (int i = 0; i < 40; ++i) {
        key += static_cast<char>('0' + i);
    }
    return key;
}

struct KeyPair {
    const char* why;
    std::string key;
    std::string other;
};

void PrintTo(const KeyPair& pair, std::ostream* out) {
    *out << pair.why;
}

class EquivalentKeys : public testing::TestWithParam<KeyPair> {};

TEST_P(EquivalentKeys, GiveTheSameCipher) {
    EXPECT_EQ(EncryptedProbe(GetParam().key), EncryptedProbe(GetParam().other));
}

// These pairs expect the key bytes to be cycled over the subkey words with at most the first 40
// used. So "A" matches 40 A's, and nothing from the 41st byte on changes the cipher.
INSTANTIATE_TEST_SUITE_P(
    KeySchedule, EquivalentKeys,
    testing::Values(
        KeyPair{"an empty key reads as one zero byte", "", std::string(1, '\0')},
        KeyPair{"a one-byte key fills each subkey word", "A", "AAAA"},
        KeyPair{"a one-byte key wraps over every subkey", "A", std::string(40, 'A')},
        KeyPair{"a longer key wraps from its first byte", "abc", "abcabcabcabcabc"},
        KeyPair{"bytes after the 40th are not used", Bytes40(), Bytes40() + "x"},
        KeyPair{"a 255-byte key uses its first 40", Bytes40(), Bytes40() + std::string(215, 'y')},
        KeyPair{"keys over 255 bytes are cut", std::string(40, 'z'), std::string(300, 'z')}));

class DistinctKeys : public testing::TestWithParam<KeyPair> {};

TEST_P(DistinctKeys, GiveDifferentCiphers) {
    EXPECT_NE(EncryptedProbe(GetParam().key), EncryptedProbe(GetParam().other));
}

INSTANTIATE_TEST_SUITE_P(KeySchedule, DistinctKeys,
                         testing::Values(KeyPair{"letter case counts", "Password", "PASSWORD"},
                                         KeyPair{"one letter's case counts", "secret", "Secret"},
                                         KeyPair{"an empty key is not the key 0x01", "", "\x01"},
                                         KeyPair{"the 40th byte counts", Bytes40(),
                                                 Bytes40().substr(0, 39) + "!"}));

// Each cipher first takes a longer, different key, so that any subkey or table word left over from
// it would change the probe. The empty key is the shortest replacement.
TEST(KeySchedule, SetKeyReplacesAllStateOfTheOldKey) {
    for (const std::string key : {"second key", ""}) {
        TBlowfish cipher("a first, longer key");
        cipher.SetKey(key);
        EXPECT_EQ(EncryptedProbe(cipher), EncryptedProbe(key)) << "key \"" << key << "\"";
    }
}

TEST(KeySchedule, DecipherUndoesEncipherForRandomKeysAndBlocks) {
    std::mt19937 random(11);
    for (int round = 0; round < 50; ++round) {
        const TBlowfish cipher(RandomKey(random));
        for (int block = 0; block < 20; ++block) {
            const uint32_t plainL = random();
            const uint32_t plainR = random();
            uint32_t L = plainL;
            uint32_t R = plainR;
            cipher.Encipher(L, R);
            // A block that enciphers to itself counts as a failure; with random keys and blocks
            // this is not expected to happen by chance.
            EXPECT_FALSE(L == plainL && R == plainR);
            cipher.Decipher(L, R);
            EXPECT_EQ(L, plainL);
            EXPECT_EQ(R, plainR);
        }
    }
}

} // namespace
