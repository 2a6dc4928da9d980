#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The Windows drive-type values.
enum : unsigned {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6
};

// The type of drive `letter` (either case) as the drive map gives it:
// DRIVE_NO_ROOT_DIR when the letter has no entry or its directory does not
// exist, DRIVE_UNKNOWN when the entry names no known type.
unsigned GetDriveType(char letter);
bool IsFixedDrive(char letter);

// Bytes available to the user on the file system that holds the drive's
// directory; nullopt when the drive does not exist or the system cannot tell.
std::optional<uint64_t> GetDiskFreeSpace(char letter);

} // namespace platform
