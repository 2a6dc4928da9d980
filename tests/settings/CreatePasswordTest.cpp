#include "app/settings/CreatePassword.h"

#include "Python.h"

#include <gtest/gtest.h>

namespace {

using settings::CreatePasswordMatches;
using settings::EncodeCreatePassword;

TEST(CreatePasswordDigest, FreshSaltEachTimeAndBothMatch) {
    const std::string first = EncodeCreatePassword("Secret-42");
    const std::string second = EncodeCreatePassword("Secret-42");

    EXPECT_NE(first, second);
    for (const auto& stored : {first, second}) {
        EXPECT_TRUE(stored.starts_with("$argon2id$")) << stored;
        EXPECT_LE(stored.size(), 255u);
        for (const char c : stored) {
            EXPECT_TRUE(c > ' ' && c < 127) << stored;
        }
        EXPECT_TRUE(CreatePasswordMatches(stored, "Secret-42"));
    }
    for (const std::string_view wrong : {"secret-42", "Secret-4", "Secret-421", ""}) {
        EXPECT_FALSE(CreatePasswordMatches(first, wrong)) << wrong;
    }
}

// libargon2 through Python checks our digests, and ours check its digests,
// so that the stored text is standard Argon2 and not only our own reading of it.
TEST(CreatePasswordDigest, AgreesWithAnIndependentArgon2) {
    const std::string stored = EncodeCreatePassword("pässwörd 32");
    EXPECT_EQ(RunPython("import argon2, sys\n"
                        "print(argon2.PasswordHasher().verify(sys.argv[1], sys.argv[2]), end='')\n",
                        {stored, "pässwörd 32"}),
              "True");

    const auto foreign = RunPython("import argon2, sys\n"
                                   "print(argon2.PasswordHasher().hash(sys.argv[1]), end='')\n",
                                   {"from elsewhere"});
    ASSERT_TRUE(foreign);
    EXPECT_TRUE(CreatePasswordMatches(*foreign, "from elsewhere"));
    EXPECT_FALSE(CreatePasswordMatches(*foreign, "From elsewhere"));
}

TEST(CreatePasswordDigest, UnreadableDigestsMatchNothing) {
    const std::string valid = EncodeCreatePassword("abc");
    // The verifier stops at a zero byte: the value must not pass for its front part.
    const std::string unreadable[] = {"abc", "$argon2id$", valid.substr(0, valid.size() - 1) + "!",
                                      valid + '\0' + "tail"};
    for (const auto& stored : unreadable) {
        EXPECT_FALSE(CreatePasswordMatches(stored, "abc")) << stored;
    }
}

} // namespace
