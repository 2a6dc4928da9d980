/*
 * Tests conversion between Unix seconds and packed DOS date-times in the local time zone,
 * including clamping to the representable range and the loss of odd seconds. TZ is pinned with
 * TScopedVariable so that local time is fixed for each test. It also checks that setting a file's
 * DOS time, by path or through an open file, changes only its modification time.
 */
#include "platform/DosTime.h"

#include "TemporaryPrefix.h"
#include "platform/Files.h"
#include "platform/Find.h"

#include <functional>
#include <sys/stat.h>

namespace {

using platform::DosDateTimeFromUnix;
using platform::UnixFromDosDateTime;

constexpr uint32_t kFirst = 0x00210000;  // 1 January 1980 00:00:00
constexpr uint32_t kLast = 0xFF9FBF7D;   // 31 December 2107 23:59:58
constexpr uint32_t kExample = 573858752; // 20 January 1997 12:30:00

TEST(DosTimeTest, ConvertsBothWaysInLocalTimeClampedTo1980Through2107) {
    TScopedVariable timeZone("TZ", "UTC0");
    const struct {
        int64_t unixSeconds;
        uint32_t dosDateTime;
        bool backAgain; // the DOS time converts back to exactly this Unix time
    } cases[] = {
        {-86400, kFirst, false},
        {0, kFirst, false},
        {315532799, kFirst, false}, // 31 December 1979 23:59:59
        {315532800, kFirst, true},
        {315532801, kFirst, false}, // odd seconds are truncated
        {315532802, kFirst + 1, true},
        {853763400, kExample, true},
        {853763401, kExample, false},
        {2335219200, 0x80210000, true}, // 1 January 2044: negative as a signed 32-bit value
        {4354819198, kLast, true},
        {4354819199, kLast, false},
        {4354819200, kLast, false}, // 1 January 2108
        {int64_t{1} << 50, kLast, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unixSeconds);
        EXPECT_EQ(DosDateTimeFromUnix(c.unixSeconds), c.dosDateTime);
        if (c.backAgain) {
            EXPECT_EQ(UnixFromDosDateTime(c.dosDateTime), c.unixSeconds);
        }
    }
    // The step is 37 days less 37 seconds, so the time of day drifts between samples. Each round
    // trip gives t rounded down to an even second.
    for (int64_t t = 315532800; t < 4354819200; t += 86399 * 37) {
        EXPECT_EQ(UnixFromDosDateTime(DosDateTimeFromUnix(t)), t - t % 2) << t;
    }
}

TEST(DosTimeTest, ConversionsUseTheLocalTimeZone) {
    // "CET-1" is one hour ahead of UTC, so 11:30 UTC is the local 12:30 held in kExample.
    TScopedVariable timeZone("TZ", "CET-1");
    const int64_t elevenThirtyUtc = 853759800;

    EXPECT_EQ(DosDateTimeFromUnix(elevenThirtyUtc), kExample);
    EXPECT_EQ(UnixFromDosDateTime(kExample), elevenThirtyUtc);
}

class SetFileDosTimeTest : public TemporaryPrefixTest {};

// By path and on the open file alike.
TEST_F(SetFileDosTimeTest, SetsTheLastWriteTimeOnly) {
    TScopedVariable timeZone("TZ", "UTC0");
    const std::filesystem::path file = OnDrive('C', "File.txt");
    const std::function<bool()> ways[] = {
        [] { return platform::SetFileDosTime("C:\\FILE.TXT", kExample); },
        [] { return platform::TFile::OpenRead("C:\\FILE.TXT")->SetDosTime(kExample); },
    };
    for (const std::function<bool()>& setTime : ways) {
        WriteHostFile(file, "x");
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);

        ASSERT_TRUE(setTime());

        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_mtim.tv_sec, 853763400);
        // The access time must be unchanged to the nanosecond.
        EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
        EXPECT_EQ(after.st_atim.tv_nsec, before.st_atim.tv_nsec);
        // FindFiles reports the DOS time that was just set.
        EXPECT_EQ(platform::FindFiles("C:\\File.txt").at(0).Time, kExample);
    }
    EXPECT_FALSE(platform::SetFileDosTime("C:\\Missing.txt", kExample));
}

} // namespace
