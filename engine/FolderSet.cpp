/*
 * Builds and copies the set of known folders. Scan walks the definition files of every fixed drive
 * in letter order. Each readable file either starts a new folder or adds its directories to the
 * folder already made for the same stem. EncryptAll then locks each folder that reports itself as
 * not encrypted.
 */
#include "engine/FolderSet.h"

#include "engine/DefinitionFile.h"
#include "engine/FixedDrives.h"
#include "engine/Wipe.h"
#include "platform/Attributes.h"
#include "platform/Find.h"

#include <algorithm>

TFolderSet TFolderSet::Create() {
    TFolderSet set;
    set.Scan();
    return set;
}

TFolderSet TFolderSet::CreateEmpty() {
    return TFolderSet();
}

TFolderSet TFolderSet::Clone() const {
    TFolderSet copy;
    for (const TFolderEntry& entry : Folders) {
        // The entry text is carried over as it stands, even where the folder's name has changed
        // since the entry was made.
        copy.Folders.push_back({entry.Text, entry.Folder->Clone()});
    }
    return copy;
}

void TFolderSet::Scan() {
    Folders.clear();
    // Directories are passed over as well, so a subdirectory whose name fits the pattern is never
    // read as a definition file.
    constexpr uint32_t passedOver =
        platform::faHidden | platform::faSysFile | platform::faDirectory;
    for (char drive : engine::FixedDriveLetters()) {
        for (const platform::TSearchRec& found :
             platform::FindFiles(engine::DefinitionFilePattern(drive))) {
            if ((found.Attr & passedOver) == 0) {
                AddDefinitionFile(engine::DefinitionDirectory(drive) + "\\" + found.Name,
                                  engine::FileStemOfName(found.Name));
            }
        }
    }
}

void TFolderSet::AddDefinitionFile(const std::string& path, std::string_view stem) {
    const std::string name = ReadFolderName(path);
    // An empty name stands for an unreadable file, and the file then adds nothing at all.
    if (name.empty()) {
        return;
    }
    const std::vector<std::string> directories = ReadDirectories(path);
    // A file without directories creates no folder, so a folder appears only once some file of its
    // stem names a directory.
    if (directories.empty()) {
        return;
    }
    // A later file with the same stem only adds its directories; its name and password are not
    // read into the folder.
    TFolder* folder = FindByFileStem(stem);
    if (folder == nullptr) {
        folder = &AddFolderFrom(path, name, stem);
    }
    for (const std::string& directory : directories) {
        folder->AddDirectory(directory);
    }
}

TFolder& TFolderSet::AddFolderFrom(const std::string& path, const std::string& name,
                                   std::string_view stem) {
    auto folder = std::make_unique<TFolder>(name, stem);
    std::string password = ReadPassword(path);
    // The new folder's lock state is still unknown, so SetPassword always takes the password here.
    // The local copy is wiped right after.
    folder->SetPassword(password);
    engine::WipeString(password);
    Folders.push_back({name, std::move(folder)});
    return *Folders.back().Folder;
}

void TFolderSet::EncryptAll() {
    for (TFolderEntry& entry : Folders) {
        // IsEncrypted may read the definition files first and so fix the folder's lock state
        // before Encrypt runs.
        if (!entry.Folder->IsEncrypted()) {
            entry.Folder->Encrypt();
        }
    }
}

TFolder* TFolderSet::FindByFileStem(std::string_view stem) const {
    const auto found =
        std::find_if(Folders.begin(), Folders.end(),
                     [stem](const TFolderEntry& entry) { return entry.Folder->FileStem == stem; });
    return found == Folders.end() ? nullptr : found->Folder.get();
}
