// Writing and removing a folder's definition files across the drives.
#include "EngineTest.h"
#include "platform/Attributes.h"
#include "platform/FileOperationHook.h"

#include <functional>

namespace {

using platform::TFileOperation;
using SaveTest = EngineTest;

TEST_F(SaveTest, EachFixedDriveGetsItsOwnDirectoriesAndOthersLoseTheirFile) {
    // An older definition on D, and one on the removable drive E, which is
    // no fixed drive: neither written nor removed there.
    PutDefinitionFile('D', "123456", DefinitionBytes("Work", {"D:\\OLD"}, "secret"));
    PutDefinitionFile('E', "123456", DefinitionBytes("Work", {"E:\\X"}, "secret"));
    const std::unique_ptr<TFolder> folder =
        PlainFolder("Work", "123456", {"C:\\A", "E:\\Y", "C:\\B"}, "pw123");

    // C gets only its own two directories, D's older file is removed because no directory lies on
    // D, and E keeps its file.
    folder->Save();

    EXPECT_EQ(DefinitionFileOn('C', "123456"),
              DefinitionBytes("Work", {"C:\\A", "C:\\B"}, "pw123"));
    EXPECT_FALSE(HasDefinitionFile('D', "123456"));
    EXPECT_EQ(DefinitionFileOn('E', "123456"), DefinitionBytes("Work", {"E:\\X"}, "secret"));

    // Now D has a directory, so the second Save writes D again, with D:\C only.
    folder->Directories = {"D:\\C", "C:\\A"};
    folder->Save();
    EXPECT_EQ(DefinitionFileOn('C', "123456"), DefinitionBytes("Work", {"C:\\A"}, "pw123"));
    EXPECT_EQ(DefinitionFileOn('D', "123456"), DefinitionBytes("Work", {"D:\\C"}, "pw123"));
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

// The lock state read from C is encrypted, so Save leaves C's file byte for byte and does not even
// create D's definition directory, although D:\B is listed.
TEST_F(SaveTest, AnEncryptedFolderKeepsItsFiles) {
    const std::string encrypted = DefinitionBytes("Work", {"C:\\A"}, "store key") + "store";
    PutDefinitionFile('C', "123456", encrypted);
    TFolder folder("Renamed", "123456");
    folder.Directories = {"C:\\A", "D:\\B"};

    folder.Save();

    EXPECT_EQ(folder.LockState, lsEncrypted);
    EXPECT_EQ(DefinitionFileOn('C', "123456"), encrypted);
    EXPECT_FALSE(std::filesystem::exists(OnDrive('D', "KOLVENA.DIR")));
}

// The file might hold a store behind the record that could not be read.
TEST_F(SaveTest, ADefinitionFileThatCannotBeReadIsNotOverwritten) {
    // 300 bytes stop inside the first directory record (the name and count take 260), so reading
    // fails, the file is left unchanged and only the read error box is shown.
    const std::string truncated = DefinitionBytes("Work", {"C:\\A"}, "secret").substr(0, 300);
    PutDefinitionFile('C', "123456", truncated);
    TFolder folder("Work", "123456");
    folder.Directories = {"C:\\A"};

    folder.Save();

    EXPECT_EQ(DefinitionFileOn('C', "123456"), truncated);
    EXPECT_EQ(TakeBoxes(),
              std::vector<TBox>{ReadErrorBox("Error when reading from the folder\r\rWork")});
}

// The missing file gives the "Could not open" box, but Save still writes one, with an empty
// password because the folder has none set.
TEST_F(SaveTest, AFolderWithoutAFileYetIsWrittenAfterTheFailedReading) {
    TFolder folder("Work", "123456");
    folder.Directories = {"C:\\A"};

    folder.Save();

    EXPECT_EQ(DefinitionFileOn('C', "123456"), DefinitionBytes("Work", {"C:\\A"}, ""));
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>{ReadErrorBox("Could not open the folder")});
}

// Refusing any step on C leaves C's old file. A failure on D comes after C was written, so C holds
// the new bytes. D always keeps its old file, and its directory listing shows that no other file
// is left there.
TEST_F(SaveTest, AFailureStopsAtItsDriveAndLeavesTheOldFileWhole) {
    const std::string oldC = DefinitionBytes("Old", {"C:\\OLD"}, "secret");
    const std::string oldD = DefinitionBytes("Old", {"D:\\OLD"}, "secret");
    const std::string newC = DefinitionBytes("Work", {"C:\\A"}, "secret");
    // Builds a predicate that refuses one operation on paths starting with the given drive letter.
    const auto on = [](TFileOperation operation, char drive) {
        return [operation, drive](TFileOperation refused, std::string_view path) {
            return refused == operation && path.front() == drive;
        };
    };
    const struct {
        const char* what;
        std::function<bool(TFileOperation, std::string_view)> refuse;
        std::string expectedC;
    } cases[] = {
        {"create on C", on(TFileOperation::Create, 'C'), oldC},
        {"write on C", on(TFileOperation::Write, 'C'), oldC},
        {"flush on C", on(TFileOperation::Flush, 'C'), oldC},
        {"rename on C", on(TFileOperation::Rename, 'C'), oldC},
        {"write on D", on(TFileOperation::Write, 'D'), newC},
        {"third write on D",
         [writes = 0](TFileOperation operation, std::string_view path) mutable {
             // Lets D's first two writes pass and refuses the third, so the failure comes partway
             // through writing D's file.
             return operation == TFileOperation::Write && path.front() == 'D' && ++writes == 3;
         },
         newC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutDefinitionFile('C', "123456", oldC);
        PutDefinitionFile('D', "123456", oldD);
        // The hook returns true to allow an operation, so the case's refuse predicate is negated.
        platform::SetFileOperationHook([&c](TFileOperation operation, std::string_view path) {
            return !c.refuse(operation, path);
        });

        PlainFolder("Work", "123456", {"C:\\A", "D:\\B"})->Save();

        platform::SetFileOperationHook({});
        EXPECT_EQ(TakeBoxes(),
                  std::vector<TBox>{WriteErrorBox("Error when writing to the folder\r\rWork")});
        EXPECT_EQ(DefinitionFileOn('C', "123456"), c.expectedC);
        EXPECT_EQ(DefinitionFileOn('D', "123456"), oldD);
        EXPECT_EQ(DefinitionDirectoryListing('D'), std::vector<std::string>{"123456.FLD"});
    }
}

TEST_F(SaveTest, ADefinitionDirectoryThatCannotBeMadeIsAWriteError) {
    // A plain file named KOLVENA.DIR blocks the directory on C; Save reports a write error and
    // stops before drive D.
    WriteHostFile(OnDrive('C', "KOLVENA.DIR"), "a file in the way");

    PlainFolder("Work", "123456", {"C:\\A", "D:\\B"})->Save();

    EXPECT_EQ(TakeBoxes(),
              std::vector<TBox>{WriteErrorBox("Error when writing to the folder\r\rWork")});
    EXPECT_FALSE(HasDefinitionFile('D', "123456")) << "later drives are not written";
}

// The file goes from the fixed drives C and D, even when read-only and hidden. Another stem on C
// stays, and E, a removable drive, keeps its file.
TEST_F(SaveTest, DeleteDefinitionFilesEmptiesEveryFixedDrive) {
    PutDefinitionFile('C', "123456", "c");
    PutDefinitionFile('D', "123456", "d");
    PutDefinitionFile('E', "123456", "e");
    PutDefinitionFile('C', "654321", "another folder");
    ASSERT_TRUE(platform::SetFileAttributes("D:\\KOLVENA.DIR\\123456.FLD",
                                            platform::faReadOnly | platform::faHidden));

    TFolder("Work", "123456").DeleteDefinitionFiles();

    EXPECT_EQ(DefinitionDirectoryListing('C'), std::vector<std::string>{"654321.FLD"});
    EXPECT_EQ(DefinitionDirectoryListing('D'), std::vector<std::string>());
    EXPECT_TRUE(HasDefinitionFile('E', "123456"));
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

TEST_F(SaveTest, AFileThatCannotBeEmptiedIsReportedAndKept) {
    PutDefinitionFile('C', "123456", "content");
    ASSERT_TRUE(platform::SetFileAttributes("C:\\KOLVENA.DIR\\123456.FLD",
                                            platform::faReadOnly | platform::faHidden));
    // Refusing every Create is what makes RemoveFile fail here, so emptying the file involves
    // creating it.
    platform::SetFileOperationHook([](TFileOperation operation, std::string_view) {
        return operation != TFileOperation::Create;
    });

    TFolder::RemoveFile("C:\\KOLVENA.DIR\\123456.FLD");

    EXPECT_EQ(DefinitionFileOn('C', "123456"), "content");
    // Cleared before the attempt, which a read-only file would fail.
    EXPECT_EQ(platform::GetFileAttributes("C:\\KOLVENA.DIR\\123456.FLD") &
                  (platform::faReadOnly | platform::faHidden),
              0u);
    // Unlike the read and write error boxes, this warning puts "\r\n" before the path and uses
    // MB_ICONWARNING.
    const TBox warning{MainWindowHandle, "Kolvena - Error",
                       "Could not remove the file\r\nC:\\KOLVENA.DIR\\123456.FLD",
                       platform::MB_OK | platform::MB_ICONWARNING};
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>{warning});
}

} // namespace
