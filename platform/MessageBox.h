#pragma once

#include "platform/OwnerWindows.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The type word of a message box, as Windows spells it: one button set, one
// icon and the default button, or-ed together.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,

    MB_ICONHAND = 0x10,
    MB_ICONERROR = MB_ICONHAND,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0xF0,

    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00
};

// The buttons a box answers with.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct TMessageBoxRequest {
    HWND owner;
    std::string text; // "\r" stands for a line break, as Windows boxes show it
    std::string caption;
    unsigned type;

    unsigned Buttons() const { return type & MB_TYPEMASK; }
    unsigned Icon() const { return type & MB_ICONMASK; }
    // The button that Enter presses: the one MB_DEFBUTTONn names, or the first
    // when the set has no n-th button.
    int DefaultButton() const;
};

// Shows the box and waits for the answer. Whoever shows boxes installs a
// handler; tests install one that records the boxes and answers them. An empty
// handler restores the default, for a process without a window system: the box
// is written to standard error and answered with its default button.
using TMessageBoxHandler = std::function<int(const TMessageBoxRequest&)>;
void SetMessageBoxHandler(TMessageBoxHandler handler);

int MessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned type);

} // namespace platform
