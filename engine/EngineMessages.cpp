/*
 * Shows the engine's failure and warning message boxes. Each public function builds its text,
 * picks the owning window and an icon, and goes through Show, which always adds an OK button.
 * Texts with a name are laid out by WithName, and the read and write variants differ only in their
 * caption.
 */
#include "engine/EngineMessages.h"

#include "platform/MessageBox.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

constexpr std::string_view ReadErrorCaption = "Kolvena - Read error";
constexpr std::string_view WriteErrorCaption = "Kolvena - Write error";
constexpr std::string_view ErrorCaption = "Kolvena - Error";

// Messages that concern the program as a whole hang on the application
// window, the others on the main window.
void Show(platform::HWND owner, std::string_view text, std::string_view caption, unsigned icon) {
    platform::MessageBox(owner, text, caption, platform::MB_OK | icon);
}

void ShowError(std::string_view text, std::string_view caption) {
    Show(platform::MainWindow(), text, caption, platform::MB_ICONERROR);
}

std::string WithName(std::string_view text, std::string_view name) {
    // Puts two carriage returns between the text and the name, so the name stands apart below the
    // message.
    return std::string(text) + "\r\r" + std::string(name);
}

} // namespace

void ShowReadError(std::string_view text) {
    ShowError(text, ReadErrorCaption);
}

void ShowReadErrorWithName(std::string_view text, std::string_view name) {
    ShowError(WithName(text, name), ReadErrorCaption);
}

void ShowWriteErrorWithName(std::string_view text, std::string_view name) {
    ShowError(WithName(text, name), WriteErrorCaption);
}

void ShowCouldNotRemoveFile(std::string_view path) {
    // Joins the path with "\r\n" itself instead of going through WithName, so here a single line
    // break comes before the path.
    Show(platform::MainWindow(), "Could not remove the file\r\n" + std::string(path), ErrorCaption,
         platform::MB_ICONWARNING);
}

void ShowUnstorableFile(std::string_view reason, std::string_view path) {
    ShowError(WithName(reason, path), ErrorCaption);
}

// The text is cut like every short string of the system.
void ShowMissingDirectory(std::string_view directory, std::string_view folderName) {
    std::string text = "The directory \"" + std::string(directory) +
                       "\" which belongs to the folder \"" + std::string(folderName) +
                       "\" does not exist. Because of this the encryption can not be done until "
                       "this is corrected in the configuration.";
    // The fixed opening "The directory \"" takes 15 bytes, so a 250-byte directory keeps only its
    // first 240 bytes: the folder name and the closing sentence are lost.
    text.resize(std::min<size_t>(text.size(), 255));
    Show(platform::MainWindow(), text, "Warning", platform::MB_ICONERROR);
}

void ShowNotEnoughSpace(char drive) {
    // The two-character initializer builds the drive label, so drive 'C' gives "Not enough free
    // space on C: to continue."
    Show(platform::ApplicationWindow(),
         "Not enough free space on " + std::string{drive, ':'} + " to continue.",
         "Not enough free diskspace", platform::MB_ICONERROR);
}

void ShowSomeFilesNotRemoved() {
    Show(platform::MainWindow(), "Could not remove some files that are now encrypted", ErrorCaption,
         platform::MB_ICONWARNING);
}

void ShowWrongPassword() {
    Show(platform::ApplicationWindow(), "Wrong password entered!", "Wrong password",
         platform::MB_ICONERROR);
}

void ShowWrongChecksum() {
    Show(platform::ApplicationWindow(), "Wrong checksum on the folder.", "Kolvena - Checksummafel",
         platform::MB_ICONERROR);
}

void ShowCouldNotCreateDirectory() {
    Show(platform::MainWindow(), "Could not create directory", ErrorCaption,
         platform::MB_ICONWARNING);
}

} // namespace engine
