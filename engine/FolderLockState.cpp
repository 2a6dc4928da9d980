// How a folder learns whether its files are in the encrypted stores: from the
// layout of its definition files.
#include "engine/DefinitionFile.h"
#include "engine/DefinitionFileReader.h"
#include "engine/EngineMessages.h"
#include "engine/FixedDrives.h"
#include "engine/Folder.h"
#include "platform/Files.h"

bool TFolder::IsEncrypted() {
    if (LockState != lsUnknown) {
        return LockState == lsEncrypted;
    }
    LockState = lsPlain;
    if (FileStem.empty()) {
        FileStem = NewFileStem();
        return false;
    }
    const std::optional<bool> storeFollows = ReadWhetherStoreFollows();
    if (!storeFollows) {
        LockState = lsUnknown;
        return false;
    }
    if (*storeFollows) {
        LockState = lsEncrypted;
    }
    return LockState == lsEncrypted;
}

// The first existing definition file decides as long as every file of the
// folder has the same layout. A crash while a pass rewrote them one drive after
// the other can leave a plain file before one that still holds a store; the
// folder then counts as encrypted, so that no later lock or Save overwrites
// that store, and the decryption restores it.
std::optional<bool> TFolder::ReadWhetherStoreFollows() const {
    const std::string first = FindDefinitionFile();
    std::optional<bool> storeFollows = ReadWhetherStoreFollows(first);
    for (char drive : engine::FixedDriveLetters()) {
        // Decided: a store was found, or a file could not be read.
        if (!storeFollows || *storeFollows) {
            break;
        }
        const std::string path = engine::DefinitionFilePath(drive, FileStem);
        if (path != first && !DirectoriesOnDrive(drive).empty() && platform::FileExists(path)) {
            storeFollows = ReadWhetherStoreFollows(path);
        }
    }
    return storeFollows;
}

// The store begins right after the password record; a file that ends there is
// in the plain layout.
std::optional<bool> TFolder::ReadWhetherStoreFollows(std::string_view path) const {
    std::optional<platform::TFile> file = engine::OpenDefinitionFile(path);
    if (!file) {
        return std::nullopt;
    }
    engine::TDefinitionFileReader reader(*file);
    if (!reader.ReadTextRecord() || !reader.ReadRecordsAfterName()) {
        engine::ShowReadErrorWithName(engine::ErrorReadingFromFolder, Name);
        return std::nullopt;
    }
    return !reader.AtEnd();
}

bool TFolder::HasUnreadableDefinitionFile() const {
    return LockState == lsUnknown && platform::FileExists(FindDefinitionFile());
}
