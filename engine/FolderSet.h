#pragma once

#include "engine/Folder.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One folder of a set, with the text it is listed under: the folder's name
// when the entry was made.
struct TFolderEntry {
    std::string Text;
    std::unique_ptr<TFolder> Folder;
};

// All folders the system knows. Nothing about them is kept anywhere but in
// their definition files: the set is rebuilt from the disks at every start.
// The set owns its folders; taking an entry out of Folders takes its folder.
class TFolderSet {
public:
    // A set filled by Scan.
    static TFolderSet Create();
    static TFolderSet CreateEmpty();

    // A set with the same entries in the same order, each folder a Clone.
    TFolderSet Clone() const;

    // Fills the set from the definition files of the fixed drives, A to Z. A
    // folder spread over several drives becomes one: its directories are those
    // of all its files in drive order, its name and password come from the
    // first file found. Hidden and system files are passed over, and so are
    // files whose name or directories cannot be read.
    void Scan();
    // The first folder whose stem has the same bytes, or none.
    TFolder* FindByFileStem(std::string_view stem) const;

    // Encrypts every folder that is not encrypted, in list order, with the
    // password it holds; asks nothing. A folder whose lock state cannot be
    // read, or whose pass is running already (a pass dispatches window
    // messages, the end of the session among them), is left as it is.
    void EncryptAll();

    // Readers of one definition file; each shows what goes wrong. The name is
    // empty when it cannot be read. The directories read before a failure are
    // kept. The password is empty in the encrypted layout (it is enciphered
    // under itself there) and when the file cannot be read.
    static std::string ReadFolderName(std::string_view path);
    static std::vector<std::string> ReadDirectories(std::string_view path);
    static std::string ReadPassword(std::string_view path);

    std::vector<TFolderEntry> Folders;

private:
    TFolderSet() = default;

    void AddDefinitionFile(const std::string& path, std::string_view stem);
    TFolder& AddFolderFrom(const std::string& path, const std::string& name, std::string_view stem);
};
