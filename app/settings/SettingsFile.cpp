/*
 * Reads and writes the two values of the settings file through the platform's profile calls, each
 * naming the file by path. The path sits beside the running program. AutoEncrypt is read as a
 * profile integer and written as "1" or "0". The stored password is read through a larger buffer
 * and cut to a short string. Writers hand back the platform's result unchanged.
 */
#include "app/settings/SettingsFile.h"

#include "app/settings/ProfileInteger.h"
#include "app/settings/ShortString.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace settings {

namespace {

constexpr std::string_view SettingsFileName = "KOLVENA.INI";
constexpr std::string_view Section = "Settings";
constexpr std::string_view AutoEncryptKey = "AutoEncrypt";
constexpr std::string_view PasswordKey = "Password";
// Room for a value read from the file before it is cut to a short string.
constexpr std::size_t PasswordReadBufferSize = 1024;

} // namespace

std::string SettingsFilePathBeside(std::string_view programPath) {
    // Example: "C:\KOLVENA\KV.EXE" keeps "C:\KOLVENA\", "D:KV.EXE" keeps "D:", and a bare name
    // keeps nothing.
    const std::size_t separator = programPath.find_last_of("\\:");
    const std::size_t directoryLength = separator == std::string_view::npos ? 0 : separator + 1;
    return std::string(programPath.substr(0, directoryLength)) + std::string(SettingsFileName);
}

std::string DefaultSettingsFilePath() {
    return SettingsFilePathBeside(platform::GetModuleFileName());
}

bool ReadAutoEncrypt(std::string_view settingsPath) {
    const std::string text =
        platform::GetPrivateProfileString(Section, AutoEncryptKey, "", settingsPath);
    // Text that is not an integer counts as zero, that is, off.
    return ParseProfileInteger(text).value_or(0) != 0;
}

std::string ReadStoredCreatePassword(std::string_view settingsPath) {
    const std::string stored = platform::GetPrivateProfileString(
        Section, PasswordKey, "", settingsPath, PasswordReadBufferSize);
    return std::string(AsShortString(stored));
}

std::optional<std::string> WriteAutoEncrypt(std::string_view settingsPath, bool on) {
    return platform::WritePrivateProfileString(Section, AutoEncryptKey, on ? "1" : "0",
                                               settingsPath);
}

std::optional<std::string> WriteStoredCreatePassword(std::string_view settingsPath,
                                                     std::string_view stored) {
    return platform::WritePrivateProfileString(Section, PasswordKey, stored, settingsPath);
}

} // namespace settings
