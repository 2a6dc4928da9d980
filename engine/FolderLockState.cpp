// How a folder learns whether its files are in the encrypted stores: from the
// layout of its first existing definition file.
#include "engine/DefinitionFileReader.h"
#include "engine/EngineMessages.h"
#include "engine/Folder.h"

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

// The store begins right after the password record; a file that ends there is
// in the plain layout.
std::optional<bool> TFolder::ReadWhetherStoreFollows() const {
    std::optional<platform::TFile> file = engine::OpenDefinitionFile(FindDefinitionFile());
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
