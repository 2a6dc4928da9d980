#include "platform/FileSystemSync.h"

#include "platform/FileOperationGate.h"
#include "platform/Paths.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

std::string DriveRoot(char driveLetter) {
    return {driveLetter, ':', '\\'};
}

TUniqueFd OpenDriveRoot(char driveLetter) {
    const std::optional<std::string> host = HostPath(DriveRoot(driveLetter));
    return TUniqueFd(host ? ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
}

} // namespace

TFileSystemSync::TFileSystemSync(char driveLetter)
    : driveLetter_(driveLetter), root_(OpenDriveRoot(driveLetter)) {}

// The background sync opens the root anew: a descriptor of its own keeps its
// own record of reported errors (see BackgroundFlush.h).
void TFileSystemSync::StartSync() {
    if (!ahead_) {
        TUniqueFd own = OpenDriveRoot(driveLetter_);
        if (!own.IsOpen()) {
            return;
        }
        ahead_.emplace(std::move(own), TBackgroundFlush::TScope::FileSystem);
    }
    ahead_->Start();
}

bool TFileSystemSync::Sync() {
    return MayProceed(TFileOperation::SyncFileSystem, DriveRoot(driveLetter_)) && root_.IsOpen() &&
           ::syncfs(root_.Get()) == 0;
}

} // namespace platform
