#pragma once

#include <optional>
#include <string>
#include <string_view>

// The settings file KOLVENA.INI beside the main program: section "Settings"
// with the keys AutoEncrypt and Password. Every call opens the file by its
// (Windows) path, reads or writes one value and lets go of it again.
namespace settings {

// "KOLVENA.INI" in the directory of the given program file: its path cut
// after the last backslash or colon.
std::string SettingsFilePathBeside(std::string_view programPath);

// The settings file of the running program.
std::string DefaultSettingsFilePath();

// Whether all folders are to be encrypted when the session ends: on for a
// non-zero integer, off for zero, a missing file or key, or anything that is
// not an integer.
bool ReadAutoEncrypt(std::string_view settingsPath);

// The stored creation password, cut to a short string; empty when none is set.
std::string ReadStoredCreatePassword(std::string_view settingsPath);

// Writing returns no value on success, else the error text to show
// ("Unable to write to <settingsPath>").
[[nodiscard]] std::optional<std::string> WriteAutoEncrypt(std::string_view settingsPath, bool on);
[[nodiscard]] std::optional<std::string> WriteStoredCreatePassword(std::string_view settingsPath,
                                                                   std::string_view stored);

} // namespace settings
