#pragma once

#include <functional>

namespace platform {

// Takes and dispatches the window messages that are waiting, so that windows
// repaint and a Cancel button is seen while a long operation runs on the
// user-interface thread. The passes call it after every data chunk, so it must
// be cheap when there is nothing to do. Without a window system it does
// nothing; a program with windows installs its own pump.
void ProcessMessages();

// Installs the pump; an empty function brings back the one that does nothing.
// Tests install one to act at a chosen point of a pass.
void SetMessagePump(std::function<void()> pump);

} // namespace platform
