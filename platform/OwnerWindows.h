#pragma once

#include <cstdint>

namespace platform {

// An opaque window handle; 0 is no window. The main program gives its windows
// handles and registers them here, so that the layers below it can name the
// owner of a message box without knowing the windows.
using HWND = std::uintptr_t;

// The program's main window, and the application window that stands for the
// program as a whole (it owns boxes that must not hang on one window).
void SetMainWindow(HWND window);
HWND MainWindow();
void SetApplicationWindow(HWND window);
HWND ApplicationWindow();

} // namespace platform
