/*
 * Tests how the platform layer maps a host entry's mode and its user.DOSATTRIB extended attribute
 * to and from a DOS-style attribute word. Each case rebuilds C:\Entry under a temporary prefix
 * with MakeEntry and then reads the word with GetFileAttributes or writes one. The effect is
 * checked through the host mode and the raw attribute text. Read-only is tied to the owner write
 * bit, the mode travels in the word's upper bits behind faPermissionsPresent, and hidden, system
 * and archive are kept as hex text in the extended attribute.
 */
#include "platform/Attributes.h"

#include "TemporaryPrefix.h"
#include "platform/Files.h"

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace fs = std::filesystem;

namespace {

using namespace platform;

constexpr uint32_t Permissions(unsigned mode) {
    // Uses the same packing as Word, with the shift written as 16.
    return faPermissionsPresent | (mode << 16);
}

class AttributesTest : public TemporaryPrefixTest {
protected:
    // A file or directory C:\Entry with the given mode and DOSATTRIB value.
    fs::path MakeEntry(bool directory, unsigned mode, const std::optional<std::string>& dosAttrib) {
        const fs::path path = OnDrive('C', "Entry");
        // remove_all clears the previous case's entry, whether it was a file or a directory.
        fs::remove_all(path);
        if (directory) {
            fs::create_directory(path);
        } else {
            WriteHostFile(path, "content");
        }
        // The attribute is written before chmod because user extended attributes need write
        // access. With modes such as 0444 or 0000, setting it afterwards would fail.
        if (dosAttrib) {
            EXPECT_EQ(
                ::setxattr(path.c_str(), "user.DOSATTRIB", dosAttrib->data(), dosAttrib->size(), 0),
                0);
        }
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    static std::optional<std::string> DosAttrib(const fs::path& path) {
        char buffer[64];
        // A failed getxattr, as for an absent attribute, gives nullopt.
        const ssize_t length = ::getxattr(path.c_str(), "user.DOSATTRIB", buffer, sizeof buffer);
        return length < 0 ? std::nullopt : std::optional<std::string>(std::string(buffer, length));
    }
};

TEST_F(AttributesTest, WordsComeFromModeAndExtendedAttribute) {
    const struct {
        const char* description;
        bool directory;
        unsigned mode;
        std::optional<std::string> dosAttrib;
        uint32_t expected;
    } cases[] = {
        {"plain file is archive", false, 0644, std::nullopt, faArchive | Permissions(0644)},
        {"no owner write is read-only", false, 0464, std::nullopt,
         faReadOnly | faArchive | Permissions(0464)},
        {"hidden and archive", false, 0600, "0x22", faHidden | faArchive | Permissions(0600)},
        {"stored zero byte and no archive", false, 0600, std::string("0x6\0", 4),
         faHidden | faSysFile | Permissions(0600)},
        {"upper-case prefix", false, 0600, "0X20", faArchive | Permissions(0600)},
        {"read-only in the attribute does not count", false, 0600, "0x1", Permissions(0600)},
        {"unreadable attribute gives the default", false, 0600, "hidden",
         faArchive | Permissions(0600)},
        {"all twelve permission bits", false, 06755, std::nullopt, faArchive | Permissions(06755)},
        {"plain directory", true, 0755, std::nullopt, faDirectory | Permissions(0755)},
        {"hidden read-only directory", true, 0555, "0x12",
         faDirectory | faReadOnly | faHidden | Permissions(0555)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        MakeEntry(c.directory, c.mode, c.dosAttrib);
        // The upper-case path finds the host entry named "Entry", so lookup ignores case.
        EXPECT_EQ(GetFileAttributes("C:\\ENTRY"), c.expected);
    }
}

TEST_F(AttributesTest, SettingAWordChangesModeAndExtendedAttribute) {
    const struct {
        const char* description;
        unsigned mode;
        uint32_t word;
        unsigned expectedMode;
        std::optional<std::string> expectedDosAttrib;
    } cases[] = {
        {"read-only removes every write bit", 0666, faReadOnly | faArchive, 0444, std::nullopt},
        {"read-only on an owner-read-only file", 0464, faReadOnly | faArchive, 0444, std::nullopt},
        {"clearing read-only gives the owner write", 0444, faArchive, 0644, std::nullopt},
        {"hidden goes to the attribute", 0640, faHidden | faArchive, 0640, "0x22"},
        {"system without archive", 0640, faSysFile, 0640, "0x4"},
        {"no attribute at all", 0640, 0, 0640, "0x0"},
        {"hidden on a read-only file keeps it read-only", 0400, faReadOnly | faHidden, 0400, "0x2"},
        {"saved permissions restored as they were", 0777, Permissions(0464) | faReadOnly | faHidden,
         0464, "0x2"},
        {"read-only added to a saved word", 0644, Permissions(0644) | faReadOnly | faArchive, 0444,
         std::nullopt},
        {"read-only cleared from a saved word", 0444, Permissions(0444) | faArchive, 0644,
         std::nullopt},
    };
    // By path and on the open file alike; a file open for reading will do.
    const std::function<bool(uint32_t)> ways[] = {
        [](uint32_t word) { return SetFileAttributes("c:\\entry", word); },
        [](uint32_t word) { return TFile::OpenRead("c:\\entry")->SetAttributes(word); },
    };
    for (const std::function<bool(uint32_t)>& setWord : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.description);
            // The entry is recreated for each case and each way, so cases do not affect one
            // another.
            const fs::path path = MakeEntry(false, c.mode, std::nullopt);

            EXPECT_TRUE(setWord(c.word));

            EXPECT_EQ(HostMode(path), c.expectedMode);
            EXPECT_EQ(DosAttrib(path), c.expectedDosAttrib);
        }
    }
}

TEST_F(AttributesTest, ASavedWordRestoresTheEntryExactly) {
    const struct {
        bool directory;
        unsigned mode;
        std::optional<std::string> dosAttrib;
    } cases[] = {
        {false, 0464, "0x22"}, {false, 0600, std::nullopt}, {false, 0444, "0x7"},
        {false, 0000, "0x4"},  {false, 04711, "0x0"},       {true, 0555, "0x2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode);
        const fs::path path = MakeEntry(c.directory, c.mode, c.dosAttrib);
        const uint32_t saved = GetFileAttributes("C:\\Entry");

        // Zeroing the word and then setting mode 0777 scrambles both the attribute and the
        // permissions before the restore.
        ASSERT_TRUE(SetFileAttributes("C:\\Entry", 0));
        ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
        ASSERT_TRUE(SetFileAttributes("C:\\Entry", saved));

        EXPECT_EQ(GetFileAttributes("C:\\Entry"), saved);
        // The modes include setuid 04711 and 0000, which shows that all twelve permission bits and
        // an unreadable mode come back exactly.
        EXPECT_EQ(HostMode(path), c.mode);
    }
}

TEST_F(AttributesTest, OnlyRegularFilesAndDirectoriesHaveWords) {
    WriteHostFile(OnDrive('C', "target"), "x");
    const unsigned targetMode = HostMode(OnDrive('C', "target"));
    fs::create_symlink("target", OnDrive('C', "link"));
    ASSERT_EQ(::mkfifo(OnDrive('C', "fifo").c_str(), 0644), 0);

    // A symbolic link, a FIFO, a missing name, a path with forward slashes and an unknown drive
    // each yield the invalid word and refuse a set.
    for (const char* path : {"C:\\link", "C:\\fifo", "C:\\missing", "C:/target", "Q:\\x"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(GetFileAttributes(path), INVALID_FILE_ATTRIBUTES);
        EXPECT_FALSE(SetFileAttributes(path, faReadOnly));
    }
    EXPECT_EQ(HostMode(OnDrive('C', "target")), targetMode) << "the link's target is untouched";
    // INVALID_FILE_ATTRIBUTES is rejected as a word to set, even on a regular file.
    EXPECT_FALSE(SetFileAttributes("C:\\target", INVALID_FILE_ATTRIBUTES));
}

} // namespace
