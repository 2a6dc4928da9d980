// The store's checksum against the rule it implements, one byte at a time:
// at the points where the remainder changes the sum, and over long inputs in
// chunks of any size.
#include "engine/Checksum.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int32_t Modulus = 0x7FFFFFFF;

// The rule as stores define it, step by step, with nothing skipped: the
// reference the checksum must equal bit for bit.
int32_t LiteralChecksum(int32_t sum, std::span<const unsigned char> bytes) {
    for (const unsigned char byte : bytes) {
        const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(sum) + byte);
        sum = wrapped % Modulus;
    }
    return sum;
}

Bytes Repeated(unsigned char byte, std::size_t count) {
    return Bytes(count, byte);
}

Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(ChecksumTest, AddsBytesWithSignedWrapAroundAndATruncatedRemainder) {
    const struct {
        const char* what;
        int32_t start;
        Bytes bytes;
        int32_t expected;
    } cases[] = {
        {"bytes are added", 0, {1, 2, 3}, 6},
        {"bytes count as unsigned", 0, {0x80, 0xFF}, 0x17F},
        {"no bytes leave the sum", 12345, {}, 12345},
        {"no bytes leave even the highest sum", INT32_MAX, {}, INT32_MAX},
        {"no bytes leave even the lowest sum", INT32_MIN, {}, INT32_MIN},
        {"a sum of exactly 0x7FFFFFFF becomes 0", 0x7FFFFF00, {0xFF}, 0},
        {"one byte short of it stays", 0x7FFFFF00, {0xFE}, 0x7FFFFFFE},
        {"0x7FFFFFFF reached in a long run becomes 0 and stays 0 through zero bytes",
         Modulus - 255 * 1500, Repeated(0xFF, 1500) + Repeated(0, 3000), 0},
        {"0x7FFFFFFF reached by the last byte of a long run", Modulus - 255 * 1024,
         Repeated(0xFF, 1024), 0},
        {"passing 0x7FFFFFFF wraps to the lowest number, whose remainder is -1",
         0x7FFFFF01,
         {0xFF},
         -1},
        {"wrapping to one above the lowest number gives 0", 0x7FFFFF02, {0xFF}, 0},
        {"a wrapped sum stays negative", 0x7FFFFFFE, {0x10, 0x01}, -2147483633},
        {"a wrap in the middle of a long run", 0x7FFFFFFE, Bytes{0x10} + Repeated(0xFF, 2999),
         -2147483634 + 2999 * 0xFF},
        {"a negative sum climbs back through zero", -2, {1, 1, 5}, 5},
        {"a long run takes a negative sum through zero", -255 * 1000,
         Repeated(0xFF, 1500) + Repeated(1, 7), 255 * 500 + 7},
        {"a start of minus 0x7FFFFFFF becomes 0 with a zero byte", -Modulus, {0, 3}, 3},
        {"a start at the lowest number becomes -1 with a zero byte", INT32_MIN, {0}, -1},
        {"a start at 0x7FFFFFFF becomes 0 with a zero byte", INT32_MAX, {0, 0, 9}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LiteralChecksum(c.start, c.bytes), c.expected);
        EXPECT_EQ(engine::AddToChecksum(c.start, c.bytes), c.expected);
    }
}

// Every start near the places where the remainder matters, with runs of
// lengths on both sides of the checksum's internal run length, of bytes that
// reach those places fastest, slowest and in between.
TEST(ChecksumTest, EqualsTheRuleFromEveryStartNearTheBoundaries) {
    std::vector<int32_t> starts = {0,
                                   -1,
                                   INT32_MIN,
                                   INT32_MIN + 1,
                                   INT32_MIN + 2,
                                   INT32_MAX,
                                   INT32_MAX - 1,
                                   -255 * 600,
                                   Modulus - 255 * 1024,
                                   Modulus - 255 * 1025};
    // From 0x7FFFFF01 on, a single byte can wrap the sum past 0x7FFFFFFF.
    for (int32_t belowTheTop = 0xFE; belowTheTop > 0; belowTheTop -= 17) {
        starts.push_back(INT32_MAX - belowTheTop);
    }
    std::mt19937 random(490);
    Bytes randomBytes(9000);
    for (unsigned char& byte : randomBytes) {
        byte = static_cast<unsigned char>(random());
    }
    const Bytes patterns[] = {Repeated(0xFF, 9000), Repeated(0, 9000), randomBytes};
    for (const int32_t start : starts) {
        for (const Bytes& pattern : patterns) {
            for (const std::size_t length : {0, 1, 7, 1023, 1024, 1025, 2049, 8192, 9000}) {
                SCOPED_TRACE(testing::Message() << "start " << start << ", " << length
                                                << " bytes from " << int{pattern[0]});
                const std::span<const unsigned char> bytes(pattern.data(), length);
                ASSERT_EQ(engine::AddToChecksum(start, bytes), LiteralChecksum(start, bytes));
            }
        }
    }
}

// Random bytes of three densities, so that the sum wraps around on the way
// or only climbs slowly; sums started anywhere, near the boundaries and at
// negative values; and the input cut at random points, as the passes hand it
// over chunk by chunk.
TEST(ChecksumTest, LongInputsInRandomChunksEqualTheRule) {
    constexpr std::size_t InputBytes = 6 << 20;
    std::mt19937 random(2024);
    for (const int highBytePercent : {50, 99, 2}) {
        std::bernoulli_distribution high(highBytePercent / 100.0);
        Bytes input(InputBytes);
        for (unsigned char& byte : input) {
            byte = static_cast<unsigned char>(high(random) ? 0xC0 | (random() & 0x3F)
                                                           : random() & 0x0F);
        }
        std::uniform_int_distribution<int32_t> anywhere(INT32_MIN, INT32_MAX);
        std::uniform_int_distribution<int32_t> near(0, 1 << 20);
        const int32_t starts[] = {0,
                                  anywhere(random),
                                  anywhere(random),
                                  0x7FFFFF01 + near(random) % 0xFE,
                                  Modulus - near(random),
                                  INT32_MIN + near(random),
                                  -near(random)};
        for (const int32_t start : starts) {
            SCOPED_TRACE(testing::Message() << highBytePercent << "% high bytes, start " << start);
            const int32_t expected = LiteralChecksum(start, input);
            EXPECT_EQ(engine::AddToChecksum(start, input), expected);

            std::uniform_int_distribution<std::size_t> chunkBytes(0, 20000);
            int32_t chunked = start;
            for (std::span<const unsigned char> rest(input); !rest.empty();) {
                const std::size_t length = std::min(chunkBytes(random), rest.size());
                chunked = engine::AddToChecksum(chunked, rest.first(length));
                rest = rest.subspan(length);
            }
            EXPECT_EQ(chunked, expected);
        }
    }
}

} // namespace
