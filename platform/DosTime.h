#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// A DOS date and time: the local date in the high 16 bits (years since 1980 in
// bits 9-15, month 5-8, day 0-4), the local time in the low 16 (hours 11-15,
// minutes 5-10, seconds / 2 in 0-4).

// Odd seconds are truncated. A time before 1980 gives 1 January 1980 00:00:00,
// one after 2107 the last representable time, 31 December 2107 23:59:58.
uint32_t DosDateTimeFromUnix(int64_t unixSeconds);

// The Unix time of a DOS date and time read as local time. Fields out of range
// (month 0, day 31 of a short month, ...) carry over as the C library's mktime
// carries them.
int64_t UnixFromDosDateTime(uint32_t dosDateTime);

// Sets the last-write time of the entry at `path`; the access time is left as
// it is. A symbolic link at the last component is not followed.
bool SetFileDosTime(std::string_view path, uint32_t dosDateTime);

} // namespace platform
