/*
 * Puts a host tree at C:\<name>. The constructor resolves the tree to its canonical path, creates
 * a temporary prefix, writes a drive map there with C as a fixed drive at the tree's parent, and
 * sets KOLVENA_PREFIX. If the map cannot be written, the prefix is removed before the error goes
 * on. The destructor unsets the variable and removes the prefix.
 */
#include "TreeDrive.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace bench {

namespace {

fs::path MakeTemporaryDirectory() {
    std::string pattern = (fs::temp_directory_path() / "kolvena-lock-driver-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the created directory's
    // path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw fs::filesystem_error("cannot create a temporary prefix", pattern,
                                   std::error_code(errno, std::generic_category()));
    }
    return pattern;
}

void WriteDriveMap(const fs::path& prefix, const fs::path& driveRoot) {
    std::ofstream map(prefix / "drives.ini", std::ios::trunc);
    // Example: tree /tmp/data gives "C=/tmp,fixed".
    map << "[Drives]\nC=" << driveRoot.string() << ",fixed\n";
    // Closing first makes a failed flush show in the stream state checked next.
    map.close();
    if (!map) {
        throw std::runtime_error("cannot write the drive map in " + prefix.string());
    }
}

} // namespace

TTreeDrive::TTreeDrive(const fs::path& tree) {
    const fs::path canonical = fs::canonical(tree);
    const std::string name = canonical.filename().string();
    // The root's canonical form has an empty file name, and a backslash would split the drive
    // path.
    if (!fs::is_directory(canonical) || name.empty() || name.find('\\') != std::string::npos) {
        throw std::runtime_error(tree.string() + " is not a directory that a drive can hold");
    }
    folderDirectory_ = "C:\\" + name;
    prefix_ = MakeTemporaryDirectory();
    try {
        WriteDriveMap(prefix_, canonical.parent_path());
    } catch (...) {
        fs::remove_all(prefix_);
        throw;
    }
    ::setenv("KOLVENA_PREFIX", prefix_.c_str(), 1);
}

TTreeDrive::~TTreeDrive() {
    ::unsetenv("KOLVENA_PREFIX");
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    fs::remove_all(prefix_, ignored);
}

} // namespace bench
