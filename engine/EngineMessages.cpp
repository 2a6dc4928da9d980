#include "engine/EngineMessages.h"

#include "platform/MessageBox.h"

#include <string>

namespace engine {

namespace {

constexpr std::string_view ReadErrorCaption = "Kolvena - Read error";
constexpr std::string_view WriteErrorCaption = "Kolvena - Write error";
constexpr std::string_view ErrorCaption = "Kolvena - Error";

void ShowError(std::string_view text, std::string_view caption) {
    platform::MessageBox(platform::MainWindow(), text, caption,
                         platform::MB_OK | platform::MB_ICONERROR);
}

std::string WithName(std::string_view text, std::string_view name) {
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
    platform::MessageBox(platform::MainWindow(),
                         "Could not remove the file\r\n" + std::string(path), ErrorCaption,
                         platform::MB_OK | platform::MB_ICONWARNING);
}

} // namespace engine
