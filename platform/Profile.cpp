#include "platform/Profile.h"

#include "platform/Files.h"
#include "platform/ProfileText.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::string_view WindowsDirectory = "C:\\WINDOWS";
constexpr std::string_view WinIniName = "WIN.INI";
// The settings file holds a password digest: files written here are the owner's alone.
constexpr unsigned OwnerOnly = 0600;

// A name without drive or directory, which the profile functions look for in
// the Windows directory.
bool IsBareName(std::string_view fileName) {
    return fileName.find_first_of("\\/:") == std::string_view::npos;
}

std::string FullProfilePath(std::string_view fileName) {
    if (IsBareName(fileName)) {
        return std::string(WindowsDirectory) + "\\" + std::string(fileName);
    }
    return std::string(fileName);
}

std::optional<std::string> ReadWholeFile(std::string_view path) {
    auto file = TFile::OpenRead(path);
    const auto size = file ? file->Size() : std::nullopt;
    if (!size) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(*size), '\0');
    if (!file->ReadExact(text.data(), text.size())) {
        return std::nullopt;
    }
    return text;
}

// Writes the text to a new file beside the target, makes it durable and
// renames it over the target, so that the target is never seen half written.
bool ReplaceFile(std::string_view path, std::string_view text) {
    const std::string temporary = std::string(path) + ".~new";
    // A file left by an interrupted write would keep its permissions when
    // truncated; start afresh instead.
    DeleteFile(temporary);
    bool written = false;
    if (auto file = TFile::Create(temporary, OwnerOnly)) {
        written = file->WriteExact(text.data(), text.size()) && file->Flush();
    }
    if (written && MoveFileReplace(temporary, path)) {
        return true;
    }
    DeleteFile(temporary);
    return false;
}

bool WriteValue(std::string_view path, std::string_view section, std::string_view key,
                std::string_view value) {
    std::string current;
    if (FileExists(path)) {
        auto text = ReadWholeFile(path);
        if (!text) {
            return false;
        }
        current = std::move(*text);
    }
    const auto edited = SetProfileValue(current, section, key, value);
    return edited && ReplaceFile(path, *edited);
}

} // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::string_view fileName,
                                    std::size_t bufferSize) {
    const auto text = ReadWholeFile(FullProfilePath(fileName));
    std::string value =
        text ? FindProfileValue(*text, section, key).value_or(std::string(defaultValue))
             : std::string(defaultValue);
    value.resize(std::min(value.size(), bufferSize > 0 ? bufferSize - 1 : 0));
    return value;
}

std::optional<std::string> WritePrivateProfileString(std::string_view section, std::string_view key,
                                                     std::string_view value,
                                                     std::string_view fileName) {
    if (IsBareName(fileName) && !DirectoryExists(WindowsDirectory)) {
        CreateDirectory(WindowsDirectory);
    }
    if (WriteValue(FullProfilePath(fileName), section, key, value)) {
        return std::nullopt;
    }
    return "Unable to write to " + std::string(fileName);
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::size_t bufferSize) {
    return GetPrivateProfileString(section, key, defaultValue, WinIniName, bufferSize);
}

std::optional<std::string> WriteProfileString(std::string_view section, std::string_view key,
                                              std::string_view value) {
    return WritePrivateProfileString(section, key, value, WinIniName);
}

} // namespace platform
