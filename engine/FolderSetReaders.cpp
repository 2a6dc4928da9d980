// The readers of definition files that the folder set builds its folders from.
#include "cipher/Blowfish.h"
#include "engine/DefinitionFileReader.h"
#include "engine/DefinitionKey.h"
#include "engine/EngineMessages.h"
#include "engine/FolderSet.h"

namespace {

// Reads the first text record as the folder name and shows the read error when it is missing, so
// callers that get nullopt return without a second message.
std::optional<std::string> ReadName(engine::TDefinitionFileReader& reader) {
    std::optional<std::string> name = reader.ReadTextRecord();
    if (!name) {
        engine::ShowReadError(engine::CouldNotReadFolderName);
    }
    return name;
}

void ShowCouldNotReadFrom(const std::string& name) {
    engine::ShowReadErrorWithName(engine::CouldNotReadFromFolder, name);
}

} // namespace

// Empty when the file cannot be opened (with no message from here) or its name record cannot be
// read.
std::string TFolderSet::ReadFolderName(std::string_view path) {
    std::optional<platform::TFile> file = engine::OpenDefinitionFile(path);
    if (!file) {
        return {};
    }
    engine::TDefinitionFileReader reader(*file);
    return ReadName(reader).value_or(std::string());
}

std::vector<std::string> TFolderSet::ReadDirectories(std::string_view path) {
    std::vector<std::string> directories;
    std::optional<platform::TFile> file = engine::OpenDefinitionFile(path);
    if (!file) {
        return directories;
    }
    engine::TDefinitionFileReader reader(*file);
    const std::optional<std::string> name = ReadName(reader);
    if (!name) {
        return directories;
    }
    // The count says how many directory records follow the name; a missing count or a failed
    // record read shows one message naming the folder, and the vector is returned as it stands
    // then.
    const std::optional<int32_t> count = reader.ReadCount();
    if (!count || !reader.ReadDirectoryRecords(*count, directories)) {
        ShowCouldNotReadFrom(*name);
    }
    return directories;
}

// The password is deciphered only from the plain layout: in the encrypted one
// it is enciphered under itself.
std::string TFolderSet::ReadPassword(std::string_view path) {
    std::optional<platform::TFile> file = engine::OpenDefinitionFile(path);
    if (!file) {
        return {};
    }
    engine::TDefinitionFileReader reader(*file);
    const std::optional<std::string> name = ReadName(reader);
    if (!name) {
        return {};
    }
    // The records between the name and the password must be read first to reach the password
    // record.
    if (!reader.ReadRecordsAfterName()) {
        ShowCouldNotReadFrom(*name);
        return {};
    }
    // Bytes left after those records give the empty string with no message.
    if (!reader.AtEnd()) {
        return {};
    }
    return reader.DecipherPassword(*engine::DefinitionFileCipher());
}
