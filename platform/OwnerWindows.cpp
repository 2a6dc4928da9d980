/*
 * Holds the main and application window handles in two file-level variables, both 0 until set.
 */
#include "platform/OwnerWindows.h"

namespace platform {

namespace {

HWND mainWindow = 0;
HWND applicationWindow = 0;

} // namespace

void SetMainWindow(HWND window) {
    mainWindow = window;
}

HWND MainWindow() {
    return mainWindow;
}

void SetApplicationWindow(HWND window) {
    applicationWindow = window;
}

HWND ApplicationWindow() {
    return applicationWindow;
}

} // namespace platform
