#include "app/settings/CreatePassword.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using settings::CreatePasswordMatches;

// The worked example: an encoded form of "abc" with k = 2.
const std::string WorkedExample{42, 35, 43, 56, 90, 71, 66, 52, 103, 35, 63, 71, 100};

struct MatchCase {
    std::string stored;
    std::string entered;
    bool matches;

    friend std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
        return out << "'" << c.stored << "' '" << c.entered
                   << (c.matches ? "' matches" : "' differs");
    }
};

class EncodedFormTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(EncodedFormTest, MatchesExactly) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(CreatePasswordMatches(c.stored, c.entered), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, EncodedFormTest,
    ::testing::Values(MatchCase{WorkedExample, "abc", true}, MatchCase{WorkedExample, "ABC", false},
                      MatchCase{WorkedExample, "ab", false},
                      MatchCase{WorkedExample, "abcd", false},
                      MatchCase{WorkedExample, "abd", false},
                      // Other fillers and other multiples of 32 stand for the same password.
                      MatchCase{"*#!!!gB!g#!Gd", "abc", true},
                      // Without the marker the value is read as a digest, which this is not.
                      MatchCase{"!" + WorkedExample.substr(1), "abc", false},
                      // Without its last character the length still gives three password
                      // characters, but the last low character lies past the end.
                      MatchCase{WorkedExample.substr(0, 12), "abc", false},
                      // The remainder of the length division is ignored.
                      MatchCase{WorkedExample + "!", "abc", true},
                      // Too short to hold anything, even for an empty entry.
                      MatchCase{"", "", false}, MatchCase{"*", "", false},
                      MatchCase{"*\"!", "", false},
                      // Four characters with k = 1 stand for the empty password.
                      MatchCase{"*\"!!", "", true}, MatchCase{"*\"!!", "a", false},
                      // A count character far beyond 36 makes the length negative.
                      MatchCase{"*p!!!!!", "", false}));

// Builds an encoded form the way older installations wrote it: k fillers,
// then per password byte a filler and the two characters with random
// multiples of 32 (a, b from 1 to 3).
std::string EncodeOldStyle(std::string_view password, int k, std::mt19937& random) {
    std::uniform_int_distribution<int> filler(33, 92);
    std::uniform_int_distribution<int> multiple(1, 3);
    std::string encoded{'*', static_cast<char>(33 + k)};
    for (int i = 0; i < k; ++i) {
        encoded += static_cast<char>(filler(random));
    }
    for (const char c : password) {
        const auto byte = static_cast<unsigned char>(c);
        encoded += static_cast<char>(filler(random));
        encoded += static_cast<char>(1 + 32 * multiple(random) + byte / 16);
        encoded += static_cast<char>(1 + 32 * multiple(random) + byte % 16);
    }
    return encoded;
}

TEST(EncodedForm, EveryGeneratedFormMatchesItsPasswordOnly) {
    std::mt19937 random(1996);
    const std::string passwords[] = {"x", "Secret-42", std::string("\x01\x7f\x80\xe9\xff", 5),
                                     std::string(settings::MaxCreatePasswordLength, 'Z')};
    for (const auto& password : passwords) {
        for (int k = 1; k <= 3; ++k) {
            for (int sample = 0; sample < 20; ++sample) {
                const std::string encoded = EncodeOldStyle(password, k, random);
                ASSERT_EQ(encoded.size(), 2 + k + 3 * password.size());
                for (const char c : encoded) {
                    ASSERT_TRUE(c >= 33 && c <= 112) << static_cast<int>(c);
                }
                EXPECT_TRUE(CreatePasswordMatches(encoded, password)) << encoded;
                std::string changed = password;
                changed.back() ^= 0x20;
                EXPECT_FALSE(CreatePasswordMatches(encoded, changed)) << encoded;
                EXPECT_FALSE(CreatePasswordMatches(encoded, password + "x")) << encoded;
            }
        }
    }
}

} // namespace
