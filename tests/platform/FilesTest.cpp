/*
 * Tests the file layer that maps Windows-style paths onto host files below the drive roots:
 * existence checks, directory creation and removal, single and batch deletion, atomic replace,
 * flushing and syncing, and TFile reading, writing and seeking. Paths are given in Windows form,
 * often in a different letter case, and then checked on the host through OnDrive, so each test
 * also checks which on-disk entry the case-insensitive lookup picks. A path with forward slashes
 * or on the unmapped drive Q fails throughout. Symbolic links, FIFOs and directories are set up to
 * show which operations refuse them.
 */
#include "platform/Files.h"

#include "TemporaryPrefix.h"
#include "platform/FileSystemSync.h"

#include <algorithm>
#include <array>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using platform::TFile;

// umask can only be read by setting it, so the old mask is put straight back. The result is used
// to compute the mode a newly created entry should get.
unsigned CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

class FilesTest : public TemporaryPrefixTest {};

TEST_F(FilesTest, ExistenceTestsTellKindsOfEntriesApart) {
    WriteHostFile(OnDrive('C', "File"), "x");
    fs::create_directory(OnDrive('C', "Dir"));
    // The links are relative, so they resolve inside the drive's own directory.
    fs::create_symlink("File", OnDrive('C', "LinkToFile"));
    fs::create_symlink("Dir", OnDrive('C', "LinkToDir"));
    fs::create_symlink("Missing", OnDrive('C', "Dangling"));
    ASSERT_EQ(::mkfifo(OnDrive('C', "Fifo").c_str(), 0600), 0);

    using enum platform::TEntryKind;
    // FileExists and DirectoryExists follow links, so LinkToFile counts as a file and LinkToDir as
    // a directory. GetEntryKind reports those links, the dangling link and the FIFO as Other.
    // EntryExists is true for all four.
    const struct {
        const char* path;
        bool file, directory, entry;
        platform::TEntryKind kind; // a link at the last component not followed
    } cases[] = {
        {"C:\\file", true, false, true, File},         {"C:\\DIR", false, true, true, Directory},
        {"C:\\LinkToFile", true, false, true, Other},  {"C:\\LinkToDir", false, true, true, Other},
        {"C:\\Dangling", false, false, true, Other},   {"C:\\Fifo", false, false, true, Other},
        {"C:\\Missing", false, false, false, Missing}, {"C:\\", false, true, true, Directory},
        {"Q:\\File", false, false, false, Missing},    {"C:/File", false, false, false, Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::FileExists(c.path), c.file);
        EXPECT_EQ(platform::DirectoryExists(c.path), c.directory);
        EXPECT_EQ(platform::GetEntryKind(c.path), c.kind);
        EXPECT_EQ(platform::EntryExists(c.path), c.entry);
    }
}

TEST_F(FilesTest, DirectoriesAreCreatedWithTheModeAskedForAndRemovedWhenEmpty) {
    ASSERT_TRUE(platform::CreateDirectory("C:\\Shared"));
    ASSERT_TRUE(platform::CreateDirectory("C:\\Private", 0700));
    // Without an explicit mode a directory gets 0777 less the umask; for example, with umask 022
    // that is 0755. The explicit 0700 is expected exactly.
    EXPECT_EQ(HostMode(OnDrive('C', "Shared")), 0777u & ~CurrentUmask());
    EXPECT_EQ(HostMode(OnDrive('C', "Private")), 0700u);
    // Creation fails when the name already exists in another case, and when the parent directory
    // is missing.
    EXPECT_FALSE(platform::CreateDirectory("C:\\shared")) << "exists with another case";
    EXPECT_FALSE(platform::CreateDirectory("C:\\Missing\\Child"));

    WriteHostFile(OnDrive('C', "Shared/File"), "x");
    fs::create_symlink("Private", OnDrive('C', "Link"));
    // RemoveDirectory removes only empty directories and does not treat a link to a directory as
    // one; the link is checked to survive.
    EXPECT_FALSE(platform::RemoveDirectory("C:\\Shared")) << "not empty";
    EXPECT_FALSE(platform::RemoveDirectory("C:\\Link")) << "a link is not a directory";
    EXPECT_TRUE(fs::is_symlink(OnDrive('C', "Link")));
    // The case-insensitive lookup lets "PRIVATE" find "Private".
    EXPECT_TRUE(platform::RemoveDirectory("C:\\PRIVATE"));
    EXPECT_FALSE(fs::exists(OnDrive('C', "Private")));
}

TEST_F(FilesTest, DeleteFileRemovesFilesAndLinksButNeverDirectories) {
    WriteHostFile(OnDrive('C', "Target"), "x");
    fs::create_symlink("Target", OnDrive('C', "Link"));
    fs::create_directory(OnDrive('C', "Dir"));

    // Deleting through a link removes only the link itself and leaves its target.
    EXPECT_TRUE(platform::DeleteFile("C:\\link"));
    EXPECT_FALSE(fs::is_symlink(OnDrive('C', "Link")));
    EXPECT_TRUE(fs::exists(OnDrive('C', "Target")));
    EXPECT_FALSE(platform::DeleteFile("C:\\Dir"));
    EXPECT_TRUE(fs::is_directory(OnDrive('C', "Dir")));
    EXPECT_TRUE(platform::DeleteFile("C:\\TARGET"));
    EXPECT_FALSE(fs::exists(OnDrive('C', "Target")));
    // A second delete of the same file fails because the file is already gone.
    EXPECT_FALSE(platform::DeleteFile("C:\\Target"));
}

// Deleting many at once answers for each path as deleting it alone would, in
// the order given, whichever thread deleted it.
TEST_F(FilesTest, DeleteFilesAnswersForEachPathAsDeleteFileWould) {
    // Ten files are written as f0..f9 and asked for as F0..F9, so every one of them depends on the
    // case-insensitive lookup.
    std::vector<std::string> paths;
    std::vector<bool> expected;
    for (int i = 0; i < 10; ++i) {
        WriteHostFile(OnDrive('C', "f" + std::to_string(i)), "x");
        paths.push_back("C:\\F" + std::to_string(i));
        expected.push_back(true);
    }
    WriteHostFile(OnDrive('C', "Target"), "x");
    fs::create_symlink("Target", OnDrive('C', "Link"));
    fs::create_directory(OnDrive('C', "Dir"));
    const std::vector<std::pair<std::string, bool>> others{
        {"C:\\link", true}, {"C:\\Dir", false}, {"C:\\Missing", false}, {"Q:\\f0", false}};
    // Each insertion at index 3 pushes the previous one along, so the four extra paths end up
    // reversed at indices 3 to 6: Q:\f0, Missing, Dir, link. Q:\f0 fails even though f0 exists on
    // C, because Q is unmapped.
    for (const auto& [path, deleted] : others) {
        paths.insert(paths.begin() + 3, path);
        expected.insert(expected.begin() + 3, deleted);
    }

    // The results must come back in the order the paths were given, and an empty list gives an
    // empty result.
    EXPECT_EQ(platform::DeleteFiles(paths), expected);
    EXPECT_EQ(platform::DeleteFiles({}), std::vector<bool>{});

    // Only the directory and the link's target may remain: every f file and the link must be gone.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(OnDrive('C'))) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Dir", "Target"}));
}

TEST_F(FilesTest, MoveFileReplaceReplacesTheFileWhateverItsCase) {
    WriteHostFile(OnDrive('C', "Settings/Kolvena.ini"), "old");
    WriteHostFile(OnDrive('C', "Settings/new.tmp"), "new");

    // The uppercase target name matches the existing Kolvena.ini, which is replaced under its
    // on-disk spelling; no separate KOLVENA.INI is created.
    ASSERT_TRUE(platform::MoveFileReplace("C:\\Settings\\new.tmp", "C:\\SETTINGS\\KOLVENA.INI"));

    EXPECT_EQ(ReadHostFile(OnDrive('C', "Settings/Kolvena.ini")), "new");
    EXPECT_FALSE(fs::exists(OnDrive('C', "Settings/new.tmp")));
    EXPECT_FALSE(fs::exists(OnDrive('C', "Settings/KOLVENA.INI")));
    // The source no longer exists after the move, so a second move fails.
    EXPECT_FALSE(platform::MoveFileReplace("C:\\Settings\\new.tmp", "C:\\Settings\\Other"));
}

// TFileSystemSync takes a drive letter: lowercase 'e' is accepted, and the unmapped 'Q' fails.
TEST_F(FilesTest, FlushesReachTheDisk) {
    EXPECT_TRUE(platform::FlushDirectory("C:\\"));
    EXPECT_FALSE(platform::FlushDirectory("C:\\Missing"));
    EXPECT_TRUE(platform::TFileSystemSync('C').Sync());
    EXPECT_TRUE(platform::TFileSystemSync('e').Sync());
    EXPECT_FALSE(platform::TFileSystemSync('Q').Sync());
}

// A sync started in the background while files are written must neither
// disturb the writing nor keep the final sync from succeeding; destroying the
// object with a sync under way waits for it.
TEST_F(FilesTest, BackgroundFlushesLeaveTheWritingAndTheFinalFlushIntact) {
    // The loop writes 32 blocks of 64 KiB, and after each block it starts a write-back and a
    // background sync, so the syncs overlap with the writing.
    platform::TFileSystemSync sync('C');
    std::optional<platform::TFile> file = platform::TFile::Create("C:\\Big.dat");
    ASSERT_TRUE(file);
    const std::string block(1 << 16, 'k');
    for (int i = 0; i < 32; ++i) {
        ASSERT_TRUE(file->WriteExact(block.data(), block.size()));
        file->StartWriteBack();
        sync.StartSync();
    }
    EXPECT_TRUE(file->Flush());
    file->Close();
    EXPECT_TRUE(sync.Sync());
    // 32 << 16 is 2,097,152 bytes, which is all 32 blocks.
    EXPECT_EQ(fs::file_size(OnDrive('C', "Big.dat")), 32u << 16);
    // Starting a sync on an unmapped drive does not make the later Sync succeed.
    platform::TFileSystemSync unmapped('Q');
    unmapped.StartSync();
    EXPECT_FALSE(unmapped.Sync());
}

class TFileTest : public TemporaryPrefixTest {};

TEST_F(TFileTest, ReadExactFailsOnAShortRead) {
    WriteHostFile(OnDrive('C', "Ten.bin"), "0123456789");
    std::optional<TFile> file = TFile::OpenRead("C:\\TEN.BIN");
    ASSERT_TRUE(file);
    std::array<char, 16> buffer{};

    EXPECT_TRUE(file->ReadExact(buffer.data(), 4));
    // After 4 of the 10 bytes have been read, a 7-byte ReadExact fails because only 6 bytes
    // remain.
    EXPECT_FALSE(file->ReadExact(buffer.data(), 7)) << "only 6 bytes are left";
    ASSERT_TRUE(file->Seek(0, platform::soBeginning));
    // Read returns how many bytes it got: 10 of the 16 asked for, then 0 at end of file.
    EXPECT_EQ(file->Read(buffer.data(), buffer.size()), 10u);
    EXPECT_EQ(std::string(buffer.data(), 10), "0123456789");
    EXPECT_EQ(file->Read(buffer.data(), buffer.size()), 0u);
}

// Positions in the 26-byte file: soEnd with -8 lands at 18, the 8-byte read moves to 26, and
// soCurrent with -16 lands at 10. A seek to before the start fails.
TEST_F(TFileTest, SeeksRelativeToEachOrigin) {
    WriteHostFile(OnDrive('C', "Store.fld"), "records...count...checksum");
    std::optional<TFile> file = TFile::OpenRead("C:\\Store.fld");
    ASSERT_TRUE(file);
    std::array<char, 8> tail{};

    ASSERT_EQ(file->Size(), 26);
    ASSERT_TRUE(file->Seek(-8, platform::soEnd));
    EXPECT_EQ(file->Position(), 18);
    ASSERT_TRUE(file->ReadExact(tail.data(), tail.size()));
    EXPECT_EQ(std::string(tail.data(), tail.size()), "checksum");
    ASSERT_TRUE(file->Seek(-16, platform::soCurrent));
    EXPECT_EQ(file->Position(), 10);
    EXPECT_FALSE(file->Seek(-1, platform::soBeginning));
    EXPECT_EQ(file->Position(), 10) << "a failed seek does not move";
}

// Create, given the name in another case, truncates the existing Out.txt and writes into it under
// its on-disk name.
TEST_F(TFileTest, CreateTruncatesAndWritesExactly) {
    WriteHostFile(OnDrive('C', "Out.txt"), "a longer old content");
    {
        std::optional<TFile> file = TFile::Create("C:\\OUT.TXT");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Size(), 0);
        EXPECT_TRUE(file->WriteExact("new", 3));
        EXPECT_TRUE(file->Flush());
    }
    EXPECT_EQ(ReadHostFile(OnDrive('C', "Out.txt")), "new");
}

// A file created through a lookup lands where creating by the path would put
// it: a new name as spelled, an existing name in whatever case it has on disk.
TEST_F(TFileTest, CreateAtALookupGoesWhereTheLookupFoundThePlace) {
    WriteHostFile(OnDrive('C', "Dir/Old.TXT"), "old content");
    // A new name below an existing directory keeps the directory's on-disk spelling "Dir" and the
    // file's own spelling. A missing parent or an unmapped drive leaves nothing to create.
    const struct {
        const char* path;
        bool exists;
        const char* hostName; // nullptr: nothing can be created
    } cases[] = {
        {"C:\\dir\\new.txt", false, "Dir/new.txt"},
        {"C:\\DIR\\old.txt", true, "Dir/Old.TXT"},
        {"C:\\Missing\\new.txt", false, nullptr},
        {"Q:\\new.txt", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::TPathLookup target(c.path);
        EXPECT_EQ(target.EntryExists(), c.exists);
        // Create also accepts a TPathLookup, so a path resolved once can be both checked and
        // created.
        std::optional<platform::TFile> file = platform::TFile::Create(target);
        ASSERT_EQ(file.has_value(), c.hostName != nullptr);
        if (file) {
            ASSERT_TRUE(file->WriteExact("new", 3));
            file->Close();
            EXPECT_EQ(ReadHostFile(OnDrive('C', c.hostName)), "new");
        }
    }
}

// Create refuses a link at the last component, and the link's target keeps its content.
TEST_F(TFileTest, CreateNeverFollowsALinkAtTheLastComponent) {
    WriteHostFile(OnDrive('C', "Target.txt"), "keep");
    fs::create_symlink("Target.txt", OnDrive('C', "Link.txt"));

    EXPECT_FALSE(TFile::Create("C:\\Link.txt"));

    EXPECT_EQ(ReadHostFile(OnDrive('C', "Target.txt")), "keep");
}

// Names ending in .EXE or .COM, in any case, get owner execute (0100) on top of the mode after
// umask; for example, with umask 022, 0666 gives 0644 and then 0744. A name that is just "exe",
// with no dot, gets nothing extra.
TEST_F(TFileTest, ProgramNamesGetTheOwnersExecutePermission) {
    const unsigned mask = CurrentUmask();
    const struct {
        const char* path;
        unsigned mode;
        unsigned expected;
    } cases[] = {
        {"C:\\KOLVENA.EXE", 0666, (0666 & ~mask) | 0100},
        {"C:\\tool.Com", 0666, (0666 & ~mask) | 0100},
        {"C:\\notes.txt", 0666, 0666 & ~mask},
        {"C:\\exe", 0666, 0666 & ~mask},
        {"C:\\secret.ini", 0600, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(TFile::Create(c.path, c.mode));
        // substr(3) drops the three characters "C:\" and leaves the file name below the drive.
        EXPECT_EQ(HostMode(OnDrive('C', std::string_view(c.path).substr(3))), c.expected);
    }
    // A program copied over an existing file without execute permission.
    fs::permissions(OnDrive('C', "KOLVENA.EXE"), static_cast<fs::perms>(0644));
    // Creating through the lowercase name finds KOLVENA.EXE and adds owner execute to its 0644,
    // giving 0744.
    ASSERT_TRUE(TFile::Create("C:\\kolvena.exe"));
    EXPECT_EQ(HostMode(OnDrive('C', "KOLVENA.EXE")), 0744u);
}

// Opening a FIFO must fail rather than wait for a writer; directories and missing paths fail as
// well.
TEST_F(TFileTest, SpecialFilesAreRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo(OnDrive('C', "Fifo").c_str(), 0600), 0);
    fs::create_directory(OnDrive('C', "Dir"));

    EXPECT_FALSE(TFile::OpenRead("C:\\Fifo"));
    EXPECT_FALSE(TFile::Create("C:\\Fifo"));
    EXPECT_FALSE(TFile::OpenRead("C:\\Dir"));
    EXPECT_FALSE(TFile::Create("C:\\Dir"));
    EXPECT_FALSE(TFile::OpenRead("C:\\Missing"));
    EXPECT_FALSE(TFile::Create("C:\\Missing\\File"));
}

} // namespace
