/*
 * Gives each test a fresh scratch directory with drive folders c, d and e and a prefix folder.
 * SetUp points KOLVENA_PREFIX at the prefix and writes a drive map there; TearDown clears the file
 * hook, restores the variable and deletes the scratch. The helpers write and read host files and
 * report permission bits.
 */
#include "TemporaryPrefix.h"

#include "platform/FileOperationHook.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

void TemporaryPrefixTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "kolvena-test-XXXXXX").string();
    // mkdtemp overwrites XXXXXX in place, so pattern then holds the created name. A failure here
    // ends SetUp early.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    prefix_ = scratch_ / "prefix";
    for (char drive : {'c', 'd', 'e'}) {
        fs::create_directories(scratch_ / std::string(1, drive));
    }
    fs::create_directories(prefix_);
    prefixVariable_ = std::make_unique<TScopedVariable>("KOLVENA_PREFIX", prefix_.string());
    WriteDriveMap();
}

void TemporaryPrefixTest::TearDown() {
    platform::SetFileOperationHook({});
    // Restoring the variable before deleting makes later code stop using the scratch prefix.
    prefixVariable_.reset();
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
}

fs::path TemporaryPrefixTest::OnDrive(char letter, std::string_view relative) const {
    // Drive letters are lowercased, so OnDrive('C', "a.ini") is scratch/c/a.ini.
    const fs::path root = scratch_ / std::string(1, static_cast<char>(std::tolower(letter)));
    return relative.empty() ? root : root / relative;
}

void TemporaryPrefixTest::WriteDriveMap(std::string_view extraLines) const {
    std::ostringstream text;
    text << "[Drives]\n"
         << "C=" << OnDrive('C').string() << ",fixed\n"
         << "D=" << OnDrive('D').string() << ",fixed\n"
         << "E=" << OnDrive('E').string() << ",removable\n"
         << extraLines;
    // A new file renamed into place, as an editor would leave it.
    const fs::path temporary = prefix_ / "drives.ini.new";
    WriteHostFile(temporary, text.str());
    // The rename replaces drives.ini in one step, so the old map is never seen half rewritten.
    fs::rename(temporary, prefix_ / "drives.ini");
}

void TemporaryPrefixTest::WriteHostFile(const fs::path& path, std::string_view content) {
    fs::create_directories(path.parent_path());
    // Missing parent directories are created first, and binary mode keeps CRLF bytes as given.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string TemporaryPrefixTest::ReadHostFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

unsigned TemporaryPrefixTest::HostMode(const fs::path& path) {
    struct stat status {};
    // lstat does not follow links. On failure ~0u is returned, which no mode masked with 07777 can
    // equal.
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : ~0u;
}
