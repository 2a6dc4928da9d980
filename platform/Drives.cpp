#include "platform/Drives.h"

#include "platform/DriveMap.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform {

namespace {

bool IsDirectory(const std::string& hostPath) {
    struct stat status {};
    return ::stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The drive's entry when its directory exists: a drive without its directory
// has no root, as a drive without a medium has none.
std::optional<TMappedDrive> PresentDrive(char letter) {
    std::optional<TMappedDrive> drive = MappedDrive(letter);
    if (drive && !IsDirectory(drive->root)) {
        return std::nullopt;
    }
    return drive;
}

} // namespace

unsigned GetDriveType(char letter) {
    const std::optional<TMappedDrive> drive = PresentDrive(letter);
    return drive ? drive->type : DRIVE_NO_ROOT_DIR;
}

bool IsFixedDrive(char letter) {
    return GetDriveType(letter) == DRIVE_FIXED;
}

std::optional<uint64_t> GetDiskFreeSpace(char letter) {
    const std::optional<TMappedDrive> drive = PresentDrive(letter);
    struct statvfs fileSystem {};
    if (!drive || ::statvfs(drive->root.c_str(), &fileSystem) != 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(fileSystem.f_bavail) * fileSystem.f_frsize;
}

} // namespace platform
