// Writing and removing a folder's definition files.
#include "cipher/Blowfish.h"
#include "engine/AttributeChanges.h"
#include "engine/DefinitionFile.h"
#include "engine/DefinitionKey.h"
#include "engine/EngineMessages.h"
#include "engine/FixedDrives.h"
#include "engine/Folder.h"
#include "engine/RecordWriter.h"
#include "engine/StemNumber.h"
#include "engine/WorkingBuffer.h"
#include "platform/Attributes.h"
#include "platform/Files.h"

namespace {

constexpr int LowestStem = 100000;

} // namespace

void TFolder::Save() {
    SaveDefinitionFiles();
}

bool TFolder::SaveDefinitionFiles() {
    if (IsEncrypted() || HasUnreadableDefinitionFile()) {
        return false;
    }
    const std::unique_ptr<TBlowfish> cipher = engine::DefinitionFileCipher();
    engine::TWorkingBuffer buffer;
    for (char drive : engine::FixedDriveLetters()) {
        const std::vector<std::string> directories = DirectoriesOnDrive(drive);
        if (directories.empty()) {
            RemoveDefinitionFile(drive);
        } else if (!WriteDefinitionFile(drive, directories, *cipher, buffer)) {
            engine::ShowWriteErrorWithName(engine::ErrorWritingToFolder, Name);
            return false;
        }
    }
    return true;
}

// A drive whose definition directory cannot be made fails like a write: the
// folder would otherwise lose these directories at the next start unnoticed.
bool TFolder::WriteDefinitionFile(char drive, const std::vector<std::string>& directories,
                                  const TBlowfish& cipher, engine::TWorkingBuffer& buffer) {
    if (!engine::EnsureDefinitionDirectory(drive)) {
        return false;
    }
    if (FileStem.empty()) {
        FileStem = NewFileStem();
    }
    return engine::RewriteDefinitionFile(drive, FileStem, [&](platform::TFile& file) {
        engine::TRecordWriter writer(file, buffer);
        return engine::WriteDefinitionRecords(writer, Name, directories, Password, cipher);
    });
}

void TFolder::DeleteDefinitionFiles() const {
    for (char drive : engine::FixedDriveLetters()) {
        RemoveDefinitionFile(drive);
    }
}

// A folder without a stem has no definition file anywhere.
void TFolder::RemoveDefinitionFile(char drive) const {
    const std::string path = engine::DefinitionFilePath(drive, FileStem);
    if (!FileStem.empty() && platform::FileExists(path)) {
        RemoveFile(path);
    }
}

// Emptied before it is deleted: a file whose delete then fails no longer reads
// as a definition, so the folder does not come back at the next start.
void TFolder::RemoveFile(std::string_view path) {
    engine::ClearAttributes(path, platform::faReadOnly | platform::faHidden);
    if (!platform::TFile::Create(path, 0600)) {
        engine::ShowCouldNotRemoveFile(path);
        return;
    }
    platform::DeleteFile(path);
}

std::string TFolder::FindDefinitionFile() const {
    std::string path;
    for (const std::string& directory : Directories) {
        if (directory.empty()) {
            continue;
        }
        path = engine::DefinitionFilePath(directory.front(), FileStem);
        if (platform::FileExists(path)) {
            break;
        }
    }
    return path;
}

std::string TFolder::NewFileStem() {
    std::string stem;
    do {
        stem = std::to_string(LowestStem + engine::DrawStemNumber());
    } while (FileStemInUse(stem));
    return stem;
}

// Any entry under the name blocks the stem: no definition file could be
// written there.
bool TFolder::FileStemInUse(std::string_view stem) {
    for (char drive : engine::FixedDriveLetters()) {
        if (platform::EntryExists(engine::DefinitionFilePath(drive, stem))) {
            return true;
        }
    }
    return false;
}
