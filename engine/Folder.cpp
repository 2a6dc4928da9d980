/*
 * Keeps a folder's name, password and directory list in memory and answers questions about that
 * list. The password is wiped when the folder is destroyed and before a new one replaces it.
 * Overlaps and DirectoriesOnDrive compare bytes exactly; only RemoveDirectory ignores letter case.
 */
#include "engine/Folder.h"

#include "engine/Wipe.h"
#include "platform/AsciiCase.h"

#include <algorithm>

namespace {

// An empty path becomes a lone backslash, and a path that already ends in one is not given a
// second.
std::string AddBackslash(std::string_view path) {
    std::string withBackslash(path);
    if (withBackslash.empty() || withBackslash.back() != '\\') {
        withBackslash += '\\';
    }
    return withBackslash;
}

} // namespace

TFolder::TFolder(std::string_view name, std::string_view fileStem)
    : Name(name), FileStem(fileStem) {}

TFolder::~TFolder() {
    engine::WipeString(Password);
}

std::unique_ptr<TFolder> TFolder::Clone() const {
    // The copy is a new object, so its passRunning_ starts false even when this folder's pass is
    // running.
    auto copy = std::make_unique<TFolder>(Name, FileStem);
    copy->LockState = LockState;
    // Assigned directly instead of through SetPassword: the lock state copied just before may be
    // encrypted, and SetPassword would then keep the password out.
    copy->Password = Password;
    copy->Directories = Directories;
    return copy;
}

void TFolder::SetName(std::string_view name) {
    Name = name;
}

void TFolder::SetPassword(std::string_view password) {
    if (LockState == lsEncrypted) {
        return;
    }
    engine::WipeString(Password);
    Password = password;
}

void TFolder::GetDirectories(std::vector<std::string>& list) const {
    list.insert(list.end(), Directories.begin(), Directories.end());
}

void TFolder::SetDirectories(const std::vector<std::string>& list) {
    Directories = list;
}

void TFolder::AddDirectory(std::string_view path) {
    Directories.emplace_back(path);
}

void TFolder::RemoveDirectory(std::string_view path) {
    const auto found =
        std::find_if(Directories.begin(), Directories.end(), [path](const std::string& directory) {
            return platform::EqualsIgnoringCase(directory, path);
        });
    if (found != Directories.end()) {
        Directories.erase(found);
    }
}

std::vector<std::string> TFolder::DirectoriesOnDrive(char drive) const {
    std::vector<std::string> onDrive;
    std::copy_if(Directories.begin(), Directories.end(), std::back_inserter(onDrive),
                 [drive](const std::string& directory) {
                     // Empty entries are skipped. The first byte is compared exactly, so for drive
                     // 'C' a directory written "c:\data" does not count.
                     return !directory.empty() && directory.front() == drive;
                 });
    return onDrive;
}

// Every path begins with its drive letter, so one occurring inside the other
// means a prefix; the backslashes keep C:\DATA2 from counting as inside C:\DATA.
bool TFolder::Overlaps(std::string_view path) const {
    const std::string candidate = AddBackslash(path);
    return std::any_of(Directories.begin(), Directories.end(), [&](const std::string& directory) {
        const std::string own = AddBackslash(directory);
        // Both sides end in a backslash, so equal paths match: "C:\DATA" and "C:\DATA\" both
        // become "C:\DATA\". For "C:\DATA\OLD", "C:\DATA\" is found inside "C:\DATA\OLD\".
        return candidate.find(own) != std::string::npos || own.find(candidate) != std::string::npos;
    });
}
