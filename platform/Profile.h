#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One value of an initialisation file, read and written like the Windows
// profile-string functions do (section and key names without regard to case,
// the value trimmed). File names are Windows paths; a bare name without drive
// or directory ("WIN.INI") names a file of the Windows directory C:\WINDOWS,
// which writing creates when it is missing.
namespace platform {

// Room the callers of the Windows functions usually give a value.
inline constexpr std::size_t DefaultProfileBufferSize = 2048;

// The value of key in section of the file, else defaultValue (also when the
// file is missing or unreadable), cut to bufferSize - 1 bytes as a buffer of
// that size with its terminating zero would hold it.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::string_view fileName,
                                    std::size_t bufferSize = DefaultProfileBufferSize);

// Sets key in section of the file to value, keeping every other line as it
// was and creating the section and the file when missing. The file is
// replaced at once, never left half written; a file this creates is readable
// by its owner only. Returns no value on success, else the error text
// "Unable to write to <fileName>" with fileName as given.
[[nodiscard]] std::optional<std::string> WritePrivateProfileString(std::string_view section,
                                                                   std::string_view key,
                                                                   std::string_view value,
                                                                   std::string_view fileName);

// The same for WIN.INI, the bare name that stands for C:\WINDOWS\WIN.INI; a
// failed write reports "Unable to write to WIN.INI".
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue,
                             std::size_t bufferSize = DefaultProfileBufferSize);
[[nodiscard]] std::optional<std::string>
WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

} // namespace platform
