#include "engine/RestoredFiles.h"

#include "engine/AttributeChanges.h"
#include "engine/DefinitionFile.h"
#include "engine/Folder.h"
#include "platform/AsciiCase.h"
#include "platform/Attributes.h"

namespace engine {

namespace {

constexpr unsigned OwnerOnlyFile = 0600;
// Set-user-ID and set-group-ID are not restored.
constexpr uint32_t RestoredPermissionBits = 01777;
constexpr uint32_t AttributeBits = 0xFF;

// Whether the directories from the folder's own down to the one that holds
// `path` all exist; nullopt when one of them is no real directory (a symbolic
// link, a file). A missing one ends the look: those below it are to be made.
std::optional<bool> OwnDirectoriesExist(std::string_view folderDirectory, std::string_view path) {
    for (size_t end = folderDirectory.size(); end != std::string_view::npos;
         end = path.find('\\', end + 1)) {
        switch (platform::GetEntryKind(path.substr(0, end))) {
        case platform::TEntryKind::Missing:
            return false;
        case platform::TEntryKind::Directory:
            break;
        default:
            return std::nullopt;
        }
    }
    return true;
}

} // namespace

bool LiesInDefinitionDirectory(std::string_view path) {
    const std::string directory = DefinitionDirectory(path.front()) + '\\';
    return platform::EqualsIgnoringCase(path.substr(0, directory.size()), directory);
}

bool TTargetDirectories::Prepare(std::string_view folderDirectory, std::string_view path) {
    const std::string_view directory = path.substr(0, path.rfind('\\') + 1);
    if (directory == lastReady_) {
        return true;
    }
    const std::optional<bool> exist = OwnDirectoriesExist(folderDirectory, path);
    if (!exist || (!*exist && !TFolder::CreatePath(directory))) {
        return false;
    }
    lastReady_ = directory;
    return true;
}

std::optional<platform::TFile> CreateRestoredFile(const platform::TPathLookup& target) {
    if (!target.EntryExists()) {
        return platform::TFile::Create(target, OwnerOnlyFile);
    }
    const std::string& path = target.Path();
    ClearAttributes(path, platform::faReadOnly | platform::faHidden);
    if (platform::GetFileAttributes(path) == platform::INVALID_FILE_ATTRIBUTES) {
        platform::DeleteFile(path);
    }
    return platform::TFile::Create(path, OwnerOnlyFile);
}

uint32_t RestoredAttributes(uint32_t storedAttributes) {
    const uint32_t permissions =
        (storedAttributes & platform::faPermissionsPresent) != 0
            ? (storedAttributes >> platform::kPermissionsShift) & RestoredPermissionBits
            : OwnerOnlyFile;
    return platform::faPermissionsPresent | (permissions << platform::kPermissionsShift) |
           (storedAttributes & AttributeBits);
}

} // namespace engine
