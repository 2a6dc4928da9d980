/*
 * Checks that GetEnvironmentVariable returns an empty string for a variable set to empty, and
 * std::nullopt once both scoped settings have ended.
 */
#include "platform/Environment.h"

#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(EnvironmentTest, TellsAnEmptyValueFromAnUnsetVariable) {
    {
        const TScopedVariable set("KOLVENA_TEST_VARIABLE", "a value");
        EXPECT_EQ(platform::GetEnvironmentVariable("KOLVENA_TEST_VARIABLE"), "a value");
    }
    {
        const TScopedVariable empty("KOLVENA_TEST_VARIABLE", "");
        EXPECT_EQ(platform::GetEnvironmentVariable("KOLVENA_TEST_VARIABLE"), "");
    }
    EXPECT_EQ(platform::GetEnvironmentVariable("KOLVENA_TEST_VARIABLE"), std::nullopt);
}

} // namespace
