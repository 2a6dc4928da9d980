/*
 * Stores the process-wide file operation hook in a function-local static. Mutating operations
 * consult it through MayProceed, which sets errno to EIO when the hook refuses.
 */
#include "platform/FileOperationGate.h"

#include <cerrno>
#include <utility>

namespace platform {

namespace {

TFileOperationHook& InstalledHook() {
    static TFileOperationHook hook;
    return hook;
}

} // namespace

void SetFileOperationHook(TFileOperationHook hook) {
    InstalledHook() = std::move(hook);
}

bool MayProceed(TFileOperation operation, std::string_view windowsPath) {
    const TFileOperationHook& hook = InstalledHook();
    if (!hook || hook(operation, windowsPath)) {
        return true;
    }
    errno = EIO;
    return false;
}

} // namespace platform
