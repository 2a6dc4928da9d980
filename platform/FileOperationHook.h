#pragma once

#include <functional>
#include <string_view>

namespace platform {

// The file operations that change the disk. Each of them asks the hook first.
enum class TFileOperation {
    Create,
    Write,
    Flush,
    Rename,
    Delete,
    CreateDirectory,
    RemoveDirectory,
    SetAttributes,
    SetTime,
    SyncFileSystem
};

// Called with the operation and the Windows path it works on (for Rename the
// target, for SyncFileSystem the drive root "X:\"). Returning false makes the
// operation fail as if the system had refused it: nothing is done, errno is EIO.
using TFileOperationHook = std::function<bool(TFileOperation, std::string_view windowsPath)>;

// Installs the process-wide hook; an empty function removes it. Tests use it to
// simulate a full disk, count operations or stop the process at a chosen step.
// Set it only while no file operation runs.
void SetFileOperationHook(TFileOperationHook hook);

} // namespace platform
