#pragma once

#include "platform/FileOperationHook.h"

namespace platform {

// Asks the installed hook whether a mutating operation may go ahead; true when
// no hook is installed. On refusal errno is EIO.
bool MayProceed(TFileOperation operation, std::string_view windowsPath);

} // namespace platform
