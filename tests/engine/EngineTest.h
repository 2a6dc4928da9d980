#pragma once

#include "TemporaryPrefix.h"
#include "engine/Folder.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The definition file key the tests run under.
inline constexpr std::string_view TestKey = "TestKey-10";
inline constexpr platform::HWND MainWindowHandle = 0x4D57;

// A message box as the engine showed it.
struct TBox {
    platform::HWND owner;
    std::string caption;
    std::string text;
    unsigned type;
    bool operator==(const TBox&) const = default;
};
void PrintTo(const TBox& box, std::ostream* out);

TBox ReadErrorBox(std::string text);
TBox WriteErrorBox(std::string text);

// Records of a definition file, composed here byte by byte.
// A length byte, the text cut to recordSize - 1 bytes, zero fill.
std::string LengthPrefixed(std::string_view text, size_t recordSize);
std::string TextRecord(std::string_view text);
std::string CountRecord(int32_t count);
std::string PasswordRecord(std::string_view password, std::string_view key = TestKey);
std::string DefinitionBytes(std::string_view name, const std::vector<std::string>& directories,
                            std::string_view password, std::string_view key = TestKey);

// A folder whose lock state has been read as plain, as Save finds it.
std::unique_ptr<TFolder> PlainFolder(std::string_view name, std::string_view stem,
                                     std::vector<std::string> directories,
                                     std::string_view password = "secret");

// A temporary prefix with fixed drives C and D and removable drive E, the
// definition file key set to TestKey, and every message box recorded (and
// answered with OK) instead of shown.
class EngineTest : public TemporaryPrefixTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path DefinitionHostPath(char drive, std::string_view stem) const;
    void PutDefinitionFile(char drive, std::string_view stem, std::string_view bytes) const;
    std::string DefinitionFileOn(char drive, std::string_view stem) const;
    bool HasDefinitionFile(char drive, std::string_view stem) const;
    // The host names in a drive's definition directory.
    std::vector<std::string> DefinitionDirectoryListing(char drive) const;

    // The boxes shown since the last call.
    std::vector<TBox> TakeBoxes();

private:
    std::vector<TBox> boxes_;
    std::unique_ptr<TScopedVariable> key_;
};
