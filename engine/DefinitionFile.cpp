#include "engine/DefinitionFile.h"

#include "engine/AttributeChanges.h"
#include "platform/Attributes.h"

#include <optional>

namespace engine {

namespace {

constexpr unsigned OwnerOnlyFile = 0600;
constexpr unsigned OwnerOnlyDirectory = 0700;

// Beside the definition file, under a name the pattern *.FLD does not match,
// so that a scan never takes a half-written file for a folder.
std::string TemporaryFilePath(char drive, std::string_view stem) {
    return DefinitionDirectory(drive) + "\\" + std::string(stem) + ".TMP";
}

bool WriteFlushed(std::string_view path,
                  const std::function<bool(platform::TFile&)>& writeContent) {
    std::optional<platform::TFile> file = platform::TFile::Create(path, OwnerOnlyFile);
    return file && writeContent(*file) && file->Flush();
}

} // namespace

std::string DefinitionDirectory(char drive) {
    return std::string{drive, ':', '\\'} + "KOLVENA.DIR";
}

std::string DefinitionFilePath(char drive, std::string_view stem) {
    return DefinitionDirectory(drive) + "\\" + std::string(stem) + ".FLD";
}

std::string DefinitionFilePattern(char drive) {
    return DefinitionFilePath(drive, "*");
}

std::string_view FileStemOfName(std::string_view fileName) {
    return fileName.substr(0, fileName.find('.'));
}

bool EnsureDefinitionDirectory(char drive) {
    const std::string directory = DefinitionDirectory(drive);
    // A new directory's entry in the root must survive a crash as surely as
    // the definition files in it, which may hold the only copy of a folder.
    if (!platform::DirectoryExists(directory) &&
        platform::CreateDirectory(directory, OwnerOnlyDirectory) &&
        !platform::FlushDirectory(std::string{drive, ':', '\\'})) {
        return false;
    }
    if (!platform::DirectoryExists(directory)) {
        return false;
    }
    platform::SetFileAttributes(directory, platform::faHidden);
    return true;
}

bool RewriteDefinitionFile(char drive, std::string_view stem,
                           const std::function<bool(platform::TFile&)>& writeContent) {
    const std::string temporary = TemporaryFilePath(drive, stem);
    // One left by a crash goes first: a file created anew gets the owner-only mode.
    platform::DeleteFile(temporary);
    if (WriteFlushed(temporary, writeContent)) {
        AddAttributes(temporary, platform::faReadOnly);
        if (platform::MoveFileReplace(temporary, DefinitionFilePath(drive, stem))) {
            return true;
        }
    }
    platform::DeleteFile(temporary);
    return false;
}

} // namespace engine
