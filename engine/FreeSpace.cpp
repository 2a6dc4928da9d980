// Whether the drives have room for a pass, asked before it starts.
#include "engine/DefinitionFile.h"
#include "engine/EngineMessages.h"
#include "engine/FixedDrives.h"
#include "engine/Folder.h"
#include "engine/TreeWalk.h"
#include "platform/Attributes.h"
#include "platform/Drives.h"
#include "platform/Files.h"

#include <optional>

namespace {

// The sizes of the files directly in the directories, hidden and system files
// left out; the subdirectories are not looked into.
int64_t SizeOfVisibleFiles(const std::vector<std::string>& directories) {
    int64_t size = 0;
    for (const std::string& directory : directories) {
        for (const platform::TSearchRec& file : engine::FilesToStore(directory)) {
            if ((file.Attr & (platform::faHidden | platform::faSysFile)) == 0) {
                size += file.Size;
            }
        }
    }
    return size;
}

bool HasMoreFreeSpaceThan(char drive, int64_t needed) {
    const std::optional<uint64_t> free = platform::GetDiskFreeSpace(drive);
    return free && *free > static_cast<uint64_t>(needed);
}

} // namespace

bool TFolder::CheckSpaceToEncrypt() const {
    for (char drive : engine::FixedDriveLetters()) {
        if (!HasMoreFreeSpaceThan(drive, SizeOfVisibleFiles(DirectoriesOnDrive(drive)))) {
            engine::ShowNotEnoughSpace(drive);
            return false;
        }
    }
    return true;
}

// A definition file that exists but cannot be opened fails the check without
// a message.
bool TFolder::CheckSpaceToDecrypt() const {
    for (char drive : engine::FixedDriveLetters()) {
        const std::string path = engine::DefinitionFilePath(drive, FileStem);
        if (!platform::FileExists(path)) {
            continue;
        }
        const std::optional<platform::TFile> file = platform::TFile::OpenRead(path);
        const std::optional<int64_t> size = file ? file->Size() : std::nullopt;
        if (!size) {
            return false;
        }
        if (!HasMoreFreeSpaceThan(drive, *size)) {
            engine::ShowNotEnoughSpace(drive);
            return false;
        }
    }
    return true;
}
