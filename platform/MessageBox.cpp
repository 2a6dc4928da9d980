/*
 * Routes message boxes to an installed handler, or, when none is installed, prints them to
 * standard error and answers with the default button. The default button comes from mapping the
 * button-set bits of the type word to an ordered list of answer codes and indexing that list by
 * the MB_DEFBUTTONn bits. The handler lives in a function-local static shared by
 * SetMessageBoxHandler and MessageBox.
 */
#include "platform/MessageBox.h"

#include <iostream>
#include <span>
#include <utility>

namespace platform {

namespace {

// Any set value not listed, MB_OK and the values 6 to 15 included, falls back to the single OK
// button.
std::span<const int> ButtonsOfSet(unsigned buttons) {
    static constexpr int kOk[] = {IDOK};
    static constexpr int kOkCancel[] = {IDOK, IDCANCEL};
    static constexpr int kAbortRetryIgnore[] = {IDABORT, IDRETRY, IDIGNORE};
    static constexpr int kYesNoCancel[] = {IDYES, IDNO, IDCANCEL};
    static constexpr int kYesNo[] = {IDYES, IDNO};
    static constexpr int kRetryCancel[] = {IDRETRY, IDCANCEL};
    switch (buttons) {
    case MB_OKCANCEL:
        return kOkCancel;
    case MB_ABORTRETRYIGNORE:
        return kAbortRetryIgnore;
    case MB_YESNOCANCEL:
        return kYesNoCancel;
    case MB_YESNO:
        return kYesNo;
    case MB_RETRYCANCEL:
        return kRetryCancel;
    default:
        return kOk;
    }
}

// A terminal shows "\r" as a return to the start of the line, which would
// overwrite the text; every line break form becomes one "\n".
std::string TerminalText(std::string_view text) {
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            lines += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            lines += '\n';
        }
    }
    return lines;
}

int WriteToStandardError(const TMessageBoxRequest& request) {
    const int answer = request.DefaultButton();
    std::cerr << request.caption << ": " << TerminalText(request.text) << " [answered " << answer
              << "]\n";
    return answer;
}

TMessageBoxHandler& InstalledHandler() {
    static TMessageBoxHandler handler;
    return handler;
}

} // namespace

int TMessageBoxRequest::DefaultButton() const {
    const std::span<const int> buttons = ButtonsOfSet(Buttons());
    // The default-button nibble divided by 0x100 is a zero-based index: MB_DEFBUTTON3 (0x200)
    // gives 2, and MB_YESNO has no third button, so it answers IDYES.
    const size_t index = (type & MB_DEFMASK) / MB_DEFBUTTON2;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

void SetMessageBoxHandler(TMessageBoxHandler handler) {
    InstalledHandler() = std::move(handler);
}

int MessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned type) {
    const TMessageBoxRequest request{owner, std::string(text), std::string(caption), type};
    const TMessageBoxHandler& handler = InstalledHandler();
    return handler ? handler(request) : WriteToStandardError(request);
}

} // namespace platform
