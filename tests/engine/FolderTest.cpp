// A folder's directories, password and copies, and how it learns its lock state.
#include "EngineTest.h"
#include "engine/StemNumber.h"

namespace {

using Directories = std::vector<std::string>;

// Paths overlap when equal, or when one continues the other after a backslash; a trailing
// backslash still matches. "C:\DAT" and "C:\DATA2" do not, letter case counts, another drive never
// overlaps, and one matching directory in the list is enough.
TEST(FolderTest, OverlapsWhenOnePathLiesInsideTheOther) {
    const struct {
        Directories directories;
        const char* path;
        bool overlaps;
    } cases[] = {
        {{"C:\\DATA\\OLD"}, "C:\\DATA", true},
        {{"C:\\DATA"}, "C:\\DATA\\OLD", true},
        {{"C:\\DATA"}, "C:\\DATA", true},
        {{"C:\\DATA"}, "C:\\DATA\\", true},
        {{"C:\\DAT"}, "C:\\DATA", false},
        {{"C:\\DATA2"}, "C:\\DATA", false},
        {{"c:\\data"}, "C:\\DATA", false},
        {{"D:\\DATA"}, "C:\\DATA", false},
        {{"D:\\X", "C:\\DATA"}, "C:\\DATA\\SUB", true},
        {{}, "C:\\DATA", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TFolder folder("Work", "");
        folder.Directories = c.directories;
        EXPECT_EQ(folder.Overlaps(c.path), c.overlaps);
    }
}

// The drive letter is matched with its case, so "d:\lower" is not on drive 'D', and the matches
// keep their order in Directories.
TEST(FolderTest, DirectoriesOnADriveKeepTheirOrder) {
    TFolder folder("Work", "");
    folder.Directories = {"C:\\A", "D:\\B", "d:\\lower", "D:\\C"};
    EXPECT_EQ(folder.DirectoriesOnDrive('D'), (Directories{"D:\\B", "D:\\C"}));
    EXPECT_EQ(folder.DirectoriesOnDrive('E'), Directories{});
}

// Unlike Overlaps and DirectoriesOnDrive, removal ignores letter case, and only the first match
// goes, so the second "C:\A" stays.
TEST(FolderTest, RemoveDirectoryIgnoresLetterCaseAndTakesTheFirstOnly) {
    TFolder folder("Work", "");
    folder.Directories = {"C:\\A", "C:\\B", "C:\\A"};
    folder.RemoveDirectory("c:\\a");
    EXPECT_EQ(folder.Directories, (Directories{"C:\\B", "C:\\A"}));
}

// Only lsEncrypted keeps the old password; both an unknown and a plain state take the new one.
TEST(FolderTest, SetPasswordLeavesAnEncryptedFolderAlone) {
    const struct {
        TLockState state;
        const char* expected;
    } cases[] = {{lsUnknown, "new"}, {lsPlain, "new"}, {lsEncrypted, "old"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.state});
        TFolder folder("Work", "123456");
        folder.Password = "old";
        folder.LockState = c.state;
        folder.SetPassword("new");
        EXPECT_EQ(folder.Password, c.expected);
    }
}

// The clone copies name, stem, password, directories and lock state but starts with no saved
// attributes, and later changes to the copy leave the original as it was.
TEST(FolderTest, AClonedFolderChangesOnItsOwn) {
    TFolder original("Work", "123456");
    original.Password = "secret";
    original.Directories = {"C:\\A", "D:\\B"};
    original.LockState = lsEncrypted;
    original.SavedAttributes = {0x20};

    const std::unique_ptr<TFolder> copy = original.Clone();
    EXPECT_EQ(copy->Name, "Work");
    EXPECT_EQ(copy->FileStem, "123456");
    EXPECT_EQ(copy->Password, "secret");
    EXPECT_EQ(copy->Directories, original.Directories);
    EXPECT_EQ(copy->LockState, lsEncrypted);
    EXPECT_TRUE(copy->SavedAttributes.empty());

    copy->SetName("Copy");
    copy->AddDirectory("C:\\NEW");
    copy->RemoveDirectory("C:\\A");
    EXPECT_EQ(original.Name, "Work");
    EXPECT_EQ(original.Directories, (Directories{"C:\\A", "D:\\B"}));
}

using LockStateTest = EngineTest;

TEST_F(LockStateTest, ANewFolderGetsAStemAndIsPlainWithoutReadingAnything) {
    // Every draw gives 42, so the new folder's stem becomes 100000 + 42 = 100042.
    engine::SetStemNumberSource([] { return 42; });
    TFolder folder("New folder...", "");
    folder.Directories = {"C:\\A"};

    // The query on a folder with an empty stem draws a stem and sets the state to plain; no box is
    // shown.
    EXPECT_FALSE(folder.IsEncrypted());

    EXPECT_EQ(folder.FileStem, "100042");
    EXPECT_EQ(folder.LockState, lsPlain);
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>()) << "no definition file was opened";
}

TEST_F(LockStateTest, TheStateIsReadOnceFromTheFirstExistingDefinitionFile) {
    // D comes first in the list and has no file; C has the store.
    PutDefinitionFile('C', "123456", DefinitionBytes("Work", {"C:\\A"}, "secret") + "store");
    TFolder folder("Work", "123456");
    folder.Directories = {"D:\\B", "C:\\A"};

    EXPECT_TRUE(folder.IsEncrypted());
    std::filesystem::remove(DefinitionHostPath('C', "123456"));
    // The file is gone, yet the answer stays encrypted: the state read the first time is kept and
    // not read again.
    EXPECT_TRUE(folder.IsEncrypted()) << "read again";
    EXPECT_EQ(folder.LockState, lsEncrypted);
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

// A failed read shows its box at every query and leaves lsUnknown, so each later query tries to
// read the file again.
TEST_F(LockStateTest, AFailedReadingIsShownAtEveryQueryAndLeavesTheStateUnknown) {
    const struct {
        const char* what;
        std::optional<std::string> bytes;
        TBox box;
    } cases[] = {
        {"no file", std::nullopt, ReadErrorBox("Could not open the folder")},
        // The name in the box is the folder's, not the one in the file.
        {"short password record", DefinitionBytes("In file", {"C:\\A"}, "secret").substr(0, 530),
         ReadErrorBox("Error when reading from the folder\r\rWork")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases reuse the same stem, so the file from an earlier case is removed first.
        std::filesystem::remove(DefinitionHostPath('C', "123456"));
        if (c.bytes) {
            PutDefinitionFile('C', "123456", *c.bytes);
        }
        TFolder folder("Work", "123456");
        folder.Directories = {"C:\\A"};

        EXPECT_FALSE(folder.IsEncrypted());
        EXPECT_FALSE(folder.IsEncrypted());

        EXPECT_EQ(folder.LockState, lsUnknown);
        EXPECT_EQ(TakeBoxes(), std::vector<TBox>({c.box, c.box}));
    }
}

// The first directory whose drive has the file wins. When no drive has one, the path is built on
// the last directory's drive, and an empty list gives an empty string.
TEST_F(LockStateTest, FindDefinitionFileTakesTheFirstDirectoryWhoseDriveHasOne) {
    PutDefinitionFile('D', "123456", "");
    const struct {
        Directories directories;
        const char* expected;
    } cases[] = {
        {{"C:\\A", "D:\\B", "C:\\C"}, "D:\\KOLVENA.DIR\\123456.FLD"},
        {{"C:\\A", "E:\\B"}, "E:\\KOLVENA.DIR\\123456.FLD"}, // none exists: the last
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        TFolder folder("Work", "123456");
        folder.Directories = c.directories;
        EXPECT_EQ(folder.FindDefinitionFile(), c.expected);
    }
}

} // namespace
