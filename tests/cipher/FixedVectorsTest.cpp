// Vectors computed by tests/cipher/reference/reference.py, an independent
// implementation in Python: it derives the table from the hexadecimal digits
// of pi (Machin's formula), checks it and its round function against the
// published vectors of the published 16-round cipher, and then runs the 8-round
// variant with subkeys starting at zero, the two changed table words and
// little-endian words. Run it to print every vector below.
#include "cipher/Blowfish.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr uint32_t PlainL = 0x01234567;
constexpr uint32_t PlainR = 0x89ABCDEF;

struct BlockVector {
    std::string key;
    uint32_t cipherL;
    uint32_t cipherR;
};

void PrintTo(const BlockVector& vector, std::ostream* out) {
    *out << "key of " << vector.key.size() << " bytes";
}

std::string HighBytes40() {
    std::string key;
    for (int byte = 216; byte < 256; ++byte) {
        key += static_cast<char>(byte);
    }
    return key;
}

class FixedBlockVectors : public testing::TestWithParam<BlockVector> {};

TEST_P(FixedBlockVectors, EncipherGivesTheReferenceAndDecipherUndoesIt) {
    const TBlowfish cipher(GetParam().key);
    uint32_t L = PlainL;
    uint32_t R = PlainR;

    cipher.Encipher(L, R);
    EXPECT_EQ(L, GetParam().cipherL);
    EXPECT_EQ(R, GetParam().cipherR);

    cipher.Decipher(L, R);
    EXPECT_EQ(L, PlainL);
    EXPECT_EQ(R, PlainR);
}

// With either changed table word at its published value the "Secret" vector
// would be 0x90A84EA8, 0x24264CF4 (S2[158]) or 0x99A2EEEE, 0x73142749 (S3[15]),
// so these vectors fail unless both words are in effect. The accented key
// checks that key bytes above 0x7F are taken unsigned.
INSTANTIATE_TEST_SUITE_P(Reference, FixedBlockVectors,
                         testing::Values(BlockVector{"", 0x9519A21A, 0xB7F80D6F},
                                         BlockVector{"K", 0xE64C91B3, 0xABEB7E6B},
                                         BlockVector{"Secret", 0xF9962A2F, 0x39F511E7},
                                         BlockVector{"Password1234567", 0x72F456D6, 0x157D7CCF},
                                         BlockVector{"\xe9t\xe9\x80\xff", 0x5A35A0FE, 0x3F91E919},
                                         BlockVector{HighBytes40(), 0xD43DBF43, 0x8B7046A9}));

// Two blocks: each word is read from and written back to memory little-endian.
TEST(FixedBufferVector, EncryptBufferGivesTheReferenceBytes) {
    const std::string plain = "Kolvena!0123abcd";
    const std::array<unsigned char, 16> expected = {0x55, 0x1C, 0x67, 0xA3, 0x90, 0x95, 0x8C, 0x05,
                                                    0x2C, 0x30, 0x3D, 0xC8, 0xF7, 0xB6, 0xDB, 0x56};
    std::array<unsigned char, 16> bytes;
    std::copy(plain.begin(), plain.end(), bytes.begin());

    TBlowfish("Secret").EncryptBuffer(bytes.data(), 3);

    EXPECT_EQ(bytes, expected);
}

} // namespace
