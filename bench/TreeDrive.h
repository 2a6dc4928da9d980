#pragma once

#include <filesystem>
#include <string>

namespace bench {

// Puts a host directory tree on a drive of its own, so that the engine can
// take it as a folder directory: a temporary prefix (KOLVENA_PREFIX) whose
// drive map has one fixed drive, C, at the directory that holds the tree. The
// tree is then the folder directory C:\<its name>, and the folder's
// definition directory goes beside it. The prefix holds only the drive map:
// everything a folder keeps is on the drive, so a lock and the unlock may run
// in two processes. The prefix is removed when the object goes.
class TTreeDrive {
public:
    explicit TTreeDrive(const std::filesystem::path& tree);
    ~TTreeDrive();
    TTreeDrive(const TTreeDrive&) = delete;
    TTreeDrive& operator=(const TTreeDrive&) = delete;

    // "C:\<name of the tree>"
    const std::string& FolderDirectory() const { return folderDirectory_; }

private:
    std::filesystem::path prefix_;
    std::string folderDirectory_;
};

} // namespace bench
