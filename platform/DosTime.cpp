/*
 * Converts between Unix seconds and packed DOS date-time words, both read in local time, and sets
 * an entry's last-write time from such a word. DosDateTimeFromUnix breaks the time down with
 * localtime_r and clamps it to the range DOS can hold. UnixFromDosDateTime unpacks the fields into
 * a tm for mktime. SetFileDosTime asks the file operation hook, resolves the Windows path,
 * converts the word and passes it to utimensat.
 */
#include "platform/DosTime.h"

#include "platform/FileOperationGate.h"
#include "platform/ResolvedPath.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;
// Year field 0, month 1, day 1, time field zero.
constexpr uint32_t kFirstDosTime = (1u << 21) | (1u << 16); // 1 January 1980, 00:00:00
// Year field 127 gives 1980 + 127 = 2107, and seconds field 29 gives 58 seconds.
constexpr uint32_t kLastDosTime =
    (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;

} // namespace

uint32_t DosDateTimeFromUnix(int64_t unixSeconds) {
    const time_t seconds = static_cast<time_t>(unixSeconds);
    std::tm local{};
    // When the C library cannot break the time down, the sign alone picks which end of the range
    // to clamp to.
    if (::localtime_r(&seconds, &local) == nullptr) {
        return unixSeconds < 0 ? kFirstDosTime : kLastDosTime;
    }
    const int year = local.tm_year + 1900;
    if (year < kFirstYear) {
        return kFirstDosTime;
    }
    if (year > kLastYear) {
        return kLastDosTime;
    }
    // For example, 15 March 2024 packs as (44 << 9) | (3 << 5) | 15 = 0x586F.
    const uint32_t date = (static_cast<uint32_t>(year - kFirstYear) << 9) |
                          (static_cast<uint32_t>(local.tm_mon + 1) << 5) |
                          static_cast<uint32_t>(local.tm_mday);
    const uint32_t time = (static_cast<uint32_t>(local.tm_hour) << 11) |
                          (static_cast<uint32_t>(local.tm_min) << 5) |
                          static_cast<uint32_t>(local.tm_sec / 2);
    return (date << 16) | time;
}

int64_t UnixFromDosDateTime(uint32_t dosDateTime) {
    std::tm local{};
    // Each mask matches its field's width. The year's 7 bits are the top of the word and need
    // none, and tm_mon counts from 0.
    local.tm_year = static_cast<int>(dosDateTime >> 25) + kFirstYear - 1900;
    local.tm_mon = static_cast<int>((dosDateTime >> 21) & 0x0F) - 1;
    local.tm_mday = static_cast<int>((dosDateTime >> 16) & 0x1F);
    local.tm_hour = static_cast<int>((dosDateTime >> 11) & 0x1F);
    local.tm_min = static_cast<int>((dosDateTime >> 5) & 0x3F);
    local.tm_sec = static_cast<int>(dosDateTime & 0x1F) * 2;
    local.tm_isdst = -1; // let the time zone rules decide
    return static_cast<int64_t>(std::mktime(&local));
}

bool SetFileDosTime(std::string_view path, uint32_t dosDateTime) {
    if (!MayProceed(TFileOperation::SetTime, path)) {
        return false;
    }
    const std::optional<TResolvedPath> resolved = ResolveWindowsPath(path);
    if (!resolved) {
        return false;
    }
    // Slot 0 is the access time, which UTIME_OMIT leaves unchanged; slot 1 is the modification
    // time, set with zero nanoseconds.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(UnixFromDosDateTime(dosDateTime)), 0}};
    // At a drive root the no-follow flag is dropped, so a root reached through a symbolic link
    // gets the time on the directory it points to.
    return ::utimensat(AT_FDCWD, resolved->host.c_str(), times,
                       resolved->isDriveRoot ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace platform
