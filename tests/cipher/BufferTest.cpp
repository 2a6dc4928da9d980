#include "RandomBytes.h"
#include "cipher/Blowfish.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

constexpr std::size_t BufferBytes = 8192;
// Room past the working buffer, to see that nothing beyond the last block is
// touched.
constexpr std::size_t SlackBytes = 16;

uint32_t WordAt(const Bytes& bytes, std::size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 |
           uint32_t{bytes[offset + 2]} << 16 | uint32_t{bytes[offset + 3]} << 24;
}

void PutWordAt(Bytes& bytes, std::size_t offset, uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<unsigned char>(word >> (8 * i));
    }
}

enum class Direction { Encrypt, Decrypt };

void PrintTo(Direction direction, std::ostream* out) {
    *out << (direction == Direction::Encrypt ? "encrypt" : "decrypt");
}

// What the buffer routines must do, written block by block with the
// single-block operations and explicit little-endian byte order.
Bytes ExpectedBuffer(const TBlowfish& cipher, Direction direction, Bytes bytes,
                     std::size_t blocks) {
    for (std::size_t b = 0; b < blocks; ++b) {
        uint32_t L = WordAt(bytes, 8 * b);
        uint32_t R = WordAt(bytes, 8 * b + 4);
        if (direction == Direction::Encrypt) {
            cipher.Encipher(L, R);
        } else {
            cipher.Decipher(L, R);
        }
        PutWordAt(bytes, 8 * b, L);
        PutWordAt(bytes, 8 * b + 4, R);
    }
    return bytes;
}

void RunBufferRoutine(const TBlowfish& cipher, Direction direction, Bytes& bytes,
                      unsigned lastWord) {
    if (direction == Direction::Encrypt) {
        cipher.EncryptBuffer(bytes.data(), lastWord);
    } else {
        cipher.DecryptBuffer(bytes.data(), lastWord);
    }
}

struct BlockRange {
    unsigned lastWord;
    std::size_t blocks;
};

void PrintTo(const BlockRange& range, std::ostream* out) {
    *out << "LastWord " << range.lastWord << ", " << range.blocks << " blocks";
}

class BufferRoutines : public testing::TestWithParam<std::tuple<Direction, BlockRange>> {};

// Block counts that are and are not multiples of the blocks the fast routine
// works on at once, so that both its grouped loop and its tail are compared
// with the single-block operations at every position.
TEST_P(BufferRoutines, MatchTheSingleBlockOperationsOnExactlyTheBlocksNamed) {
    const auto [direction, range] = GetParam();
    std::mt19937 random(range.lastWord);
    const TBlowfish cipher(RandomKey(random));
    Bytes bytes = RandomBytes(BufferBytes + SlackBytes, random);
    const Bytes expected = ExpectedBuffer(cipher, direction, bytes, range.blocks);

    RunBufferRoutine(cipher, direction, bytes, range.lastWord);

    EXPECT_EQ(bytes, expected);
}

INSTANTIATE_TEST_SUITE_P(
    LastWord, BufferRoutines,
    testing::Combine(testing::Values(Direction::Encrypt, Direction::Decrypt),
                     testing::Values(BlockRange{0, 1}, BlockRange{1, 1}, BlockRange{2, 2},
                                     BlockRange{5, 3}, BlockRange{6, 4}, BlockRange{7, 4},
                                     BlockRange{8, 5}, BlockRange{13, 7}, BlockRange{17, 9},
                                     BlockRange{2045, 1023}, BlockRange{2047, 1024})));

TEST(BufferRoutines, DecryptBufferUndoesEncryptBufferForRandomKeysAndData) {
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        const TBlowfish cipher(RandomKey(random));
        const Bytes plain = RandomBytes(BufferBytes, random);
        Bytes bytes = plain;
        cipher.EncryptBuffer(bytes.data(), 2047);
        EXPECT_NE(bytes, plain);
        cipher.DecryptBuffer(bytes.data(), 2047);
        EXPECT_EQ(bytes, plain);
    }
}

} // namespace
