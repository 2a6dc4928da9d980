/*
 * Builds the exact bytes of definition files and the shared fixture for the engine tests. Records
 * are composed byte by byte (length-prefixed text, a four-byte count, a password record enciphered
 * with a key), so tests can compare files on disk with exact bytes. The fixture sets the
 * definition key variable, registers a main window and records every message box into a list that
 * TakeBoxes drains. TearDown removes each hook set in SetUp, in reverse order, and also clears any
 * stem number source a test installed.
 */
#include "EngineTest.h"

#include "cipher/Blowfish.h"
#include "engine/StemNumber.h"

#include <algorithm>

namespace fs = std::filesystem;

// Lets gtest print a mismatched box readably; the type is shown in hex, and the stream goes back
// to decimal so later output is not printed in hex.
void PrintTo(const TBox& box, std::ostream* out) {
    *out << "{owner " << box.owner << ", \"" << box.caption << "\", \"" << box.text << "\", type 0x"
         << std::hex << box.type << std::dec << "}";
}

TBox ReadErrorBox(std::string text) {
    return {MainWindowHandle, "Kolvena - Read error", std::move(text),
            platform::MB_OK | platform::MB_ICONERROR};
}

TBox WriteErrorBox(std::string text) {
    return {MainWindowHandle, "Kolvena - Write error", std::move(text),
            platform::MB_OK | platform::MB_ICONERROR};
}

std::string LengthPrefixed(std::string_view text, size_t recordSize) {
    std::string record(recordSize, '\0');
    // Cutting the text to recordSize - 1 leaves room for the length byte: a 20-character text in a
    // 16-byte record keeps 15 characters and gets length byte 15, with no zero fill left.
    const size_t length = std::min(text.size(), recordSize - 1);
    record[0] = static_cast<char>(length);
    record.replace(1, length, text.substr(0, length));
    return record;
}

std::string TextRecord(std::string_view text) {
    return LengthPrefixed(text, 256);
}

std::string CountRecord(int32_t count) {
    // Stored low byte first: 2 gives bytes 02 00 00 00, and a negative count goes through the
    // unsigned cast, so -1 gives four FF bytes.
    const auto word = static_cast<uint32_t>(count);
    return {static_cast<char>(word), static_cast<char>(word >> 8), static_cast<char>(word >> 16),
            static_cast<char>(word >> 24)};
}

std::string PasswordRecord(std::string_view password, std::string_view key) {
    std::string record = LengthPrefixed(password, 16);
    // Enciphers the 16-byte record in place; 3 is 16 / 4 - 1, the same size/4 - 1 count the writer
    // test passes for its records.
    TBlowfish(key).EncryptBuffer(record.data(), 3);
    return record;
}

std::string DefinitionBytes(std::string_view name, const std::vector<std::string>& directories,
                            std::string_view password, std::string_view key) {
    // Layout: a 256-byte name record, the four-byte count, one 256-byte record per directory, then
    // the 16-byte password record. One directory gives 256 + 4 + 256 + 16 = 532 bytes.
    std::string bytes = TextRecord(name) + CountRecord(static_cast<int32_t>(directories.size()));
    for (const std::string& directory : directories) {
        bytes += TextRecord(directory);
    }
    return bytes + PasswordRecord(password, key);
}

std::unique_ptr<TFolder> PlainFolder(std::string_view name, std::string_view stem,
                                     std::vector<std::string> directories,
                                     std::string_view password) {
    auto folder = std::make_unique<TFolder>(name, stem);
    folder->Directories = std::move(directories);
    folder->Password = password;
    // Marks the lock state as already read as plain, so tests of Save start from that state
    // whether or not a definition file exists.
    folder->LockState = lsPlain;
    return folder;
}

void EngineTest::SetUp() {
    TemporaryPrefixTest::SetUp();
    // The key is held by a scoped object, so resetting it in TearDown undoes the setting.
    key_ = std::make_unique<TScopedVariable>("KOLVENA_DEFINITION_KEY", std::string(TestKey));
    platform::SetMainWindow(MainWindowHandle);
    // Each box is recorded instead of shown and answered with IDOK, so engine code waiting on a
    // box goes on at once.
    platform::SetMessageBoxHandler([this](const platform::TMessageBoxRequest& request) {
        boxes_.push_back({request.owner, request.caption, request.text, request.type});
        return platform::IDOK;
    });
}

void EngineTest::TearDown() {
    platform::SetMessageBoxHandler({});
    platform::SetMainWindow(0);
    // Clears any stem source a test installed, such as FileStemTest's DrawInTurn, so the next test
    // draws from the default source.
    engine::SetStemNumberSource({});
    key_.reset();
    TemporaryPrefixTest::TearDown();
}

fs::path EngineTest::DefinitionHostPath(char drive, std::string_view stem) const {
    // For example, stem 123456 on drive C maps to KOLVENA.DIR/123456.FLD under C's host directory.
    return OnDrive(drive, "KOLVENA.DIR") / (std::string(stem) + ".FLD");
}

void EngineTest::PutDefinitionFile(char drive, std::string_view stem,
                                   std::string_view bytes) const {
    WriteHostFile(DefinitionHostPath(drive, stem), bytes);
}

std::string EngineTest::DefinitionFileOn(char drive, std::string_view stem) const {
    return ReadHostFile(DefinitionHostPath(drive, stem));
}

bool EngineTest::HasDefinitionFile(char drive, std::string_view stem) const {
    return fs::exists(DefinitionHostPath(drive, stem));
}

std::vector<std::string> EngineTest::DefinitionDirectoryListing(char drive) const {
    std::vector<std::string> names;
    // directory_iterator throws if the drive has no KOLVENA.DIR; its order is unspecified, which
    // is why the names are sorted before they are returned.
    for (const fs::directory_entry& entry : fs::directory_iterator(OnDrive(drive, "KOLVENA.DIR"))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<TBox> EngineTest::TakeBoxes() {
    // Returns the recorded boxes and leaves the list empty, so each check sees only the boxes
    // shown since the previous call.
    return std::exchange(boxes_, {});
}
