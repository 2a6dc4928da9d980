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

// The directories from the folder's own down to the one that holds `path`,
// as far as they exist, are real directories: the attribute word is read
// without following a link. An entry without a word is missing (the
// directories below it are to be made) or is no file or directory.
bool HasOnlyOwnDirectories(std::string_view folderDirectory, std::string_view path) {
    for (size_t end = folderDirectory.size(); end != std::string_view::npos;
         end = path.find('\\', end + 1)) {
        const std::string_view directory = path.substr(0, end);
        const uint32_t attributes = platform::GetFileAttributes(directory);
        if (attributes == platform::INVALID_FILE_ATTRIBUTES) {
            return !platform::EntryExists(directory);
        }
        if ((attributes & platform::faDirectory) == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

bool LiesInDefinitionDirectory(std::string_view path) {
    const std::string directory = DefinitionDirectory(path.front()) + '\\';
    return platform::EqualsIgnoringCase(path.substr(0, directory.size()), directory);
}

bool PrepareTargetDirectory(std::string_view folderDirectory, std::string_view path) {
    const std::string_view directory = path.substr(0, path.rfind('\\') + 1);
    return HasOnlyOwnDirectories(folderDirectory, path) &&
           (platform::DirectoryExists(directory) || TFolder::CreatePath(directory));
}

std::optional<platform::TFile> CreateRestoredFile(std::string_view path, bool exists) {
    if (exists) {
        ClearAttributes(path, platform::faReadOnly | platform::faHidden);
        if (platform::GetFileAttributes(path) == platform::INVALID_FILE_ATTRIBUTES) {
            platform::DeleteFile(path);
        }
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
