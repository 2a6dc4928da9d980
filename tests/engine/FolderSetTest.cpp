// Building the folder set from the definition files on the disks.
#include "engine/FolderSet.h"

#include "EngineTest.h"
#include "platform/Attributes.h"

namespace {

using Directories = std::vector<std::string>;
using FolderSetTest = EngineTest;

// A flattened copy of one set entry, so a whole set can be compared with == and printed on
// failure.
struct TFoundFolder {
    std::string text;
    std::string name;
    std::string stem;
    std::string password;
    Directories directories;
    bool operator==(const TFoundFolder&) const = default;
};

void PrintTo(const TFoundFolder& found, std::ostream* out) {
    *out << "{" << found.text << ", " << found.name << ", " << found.stem << ", " << found.password
         << ",";
    for (const std::string& directory : found.directories) {
        *out << " " << directory;
    }
    *out << "}";
}

// Copies each entry's text and folder fields in set order, so the comparisons also check the order
// of the folders.
std::vector<TFoundFolder> Found(const TFolderSet& set) {
    std::vector<TFoundFolder> found;
    for (const TFolderEntry& entry : set.Folders) {
        const TFolder& folder = *entry.Folder;
        found.push_back(
            {entry.Text, folder.Name, folder.FileStem, folder.Password, folder.Directories});
    }
    return found;
}

TEST_F(FolderSetTest, NoDefinitionDirectoryGivesAnEmptySet) {
    EXPECT_TRUE(TFolderSet::Create().Folders.empty());
}

TEST_F(FolderSetTest, AFolderSpreadOverTwoDrivesBecomesOne) {
    // D's file is found first in its directory, C's drive comes first.
    PutDefinitionFile('D', "100001", DefinitionBytes("Other name", {"D:\\X"}, "pw-d"));
    PutDefinitionFile('D', "100002", DefinitionBytes("Solo", {"D:\\S"}, "pw-s"));
    // Both files share stem 100001 and become one folder: C's name and password are kept, and D's
    // directory is appended after C's two.
    PutDefinitionFile('C', "100001", DefinitionBytes("Work", {"C:\\B", "C:\\A"}, "pw-c"));

    const TFolderSet set = TFolderSet::Create();

    EXPECT_EQ(Found(set), (std::vector<TFoundFolder>{
                              {"Work", "Work", "100001", "pw-c", {"C:\\B", "C:\\A", "D:\\X"}},
                              {"Solo", "Solo", "100002", "pw-s", {"D:\\S"}},
                          }));
    for (const TFolderEntry& entry : set.Folders) {
        // Folders just built from disk have not had their lock state read.
        EXPECT_EQ(entry.Folder->LockState, lsUnknown);
    }
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

// Only 100001 survives: 100002 and 100003 hold valid bytes but carry hidden or system attributes,
// 100004 has no directories, 100005 has an empty name, 100006 is too short, 100007 is on the
// removable drive, and neither a .TMP file nor a directory named like a definition file counts.
TEST_F(FolderSetTest, FilesThatDefineNoFolderArePassedOver) {
    const std::string valid = DefinitionBytes("Work", {"C:\\A"}, "secret");
    PutDefinitionFile('C', "100001", valid);
    PutDefinitionFile('C', "100002", valid);
    PutDefinitionFile('C', "100003", valid);
    PutDefinitionFile('C', "100004", DefinitionBytes("No directories", {}, "secret"));
    PutDefinitionFile('C', "100005", DefinitionBytes("", {"C:\\B"}, "secret"));
    PutDefinitionFile('C', "100006", "short");
    PutDefinitionFile('E', "100007", valid); // removable drive
    WriteHostFile(OnDrive('C', "KOLVENA.DIR/100008.TMP"), valid);
    std::filesystem::create_directories(DefinitionHostPath('C', "100009"));
    ASSERT_TRUE(platform::SetFileAttributes("C:\\KOLVENA.DIR\\100002.FLD",
                                            platform::faHidden | platform::faReadOnly));
    ASSERT_TRUE(platform::SetFileAttributes("C:\\KOLVENA.DIR\\100003.FLD", platform::faSysFile));
    // A read-only attribute alone does not exclude a file, since 100001 is read-only and is still
    // found.
    ASSERT_TRUE(platform::SetFileAttributes("C:\\KOLVENA.DIR\\100001.FLD", platform::faReadOnly));

    const TFolderSet set = TFolderSet::Create();

    EXPECT_EQ(Found(set),
              (std::vector<TFoundFolder>{{"Work", "Work", "100001", "secret", {"C:\\A"}}}));
    // Of all the passed-over files, only one read error box is expected.
    EXPECT_EQ(TakeBoxes(),
              std::vector<TBox>{ReadErrorBox("Could not read the name of the folder.")});
}

TEST_F(FolderSetTest, AFolderFoundEncryptedHasNoPasswordAndTakesNone) {
    // Bytes after the password record ("store") make the folder count as encrypted, and its
    // password is not taken from the file.
    PutDefinitionFile('C', "100001", DefinitionBytes("Work", {"C:\\A"}, "secret") + "store");

    TFolderSet set = TFolderSet::Create();

    ASSERT_EQ(set.Folders.size(), 1u);
    TFolder& folder = *set.Folders[0].Folder;
    EXPECT_EQ(folder.Password, "");
    EXPECT_TRUE(folder.IsEncrypted());
    // Ignored because reading the file left the lock state encrypted, as FolderTest's SetPassword
    // cases show.
    folder.SetPassword("guess");
    EXPECT_EQ(folder.Password, "");
}

TEST_F(FolderSetTest, AClonedSetHasTheSameEntriesWithFoldersOfItsOwn) {
    TFolderSet set = TFolderSet::CreateEmpty();
    // Entries are built by hand on an empty set, with no definition files on disk.
    set.Folders.push_back({"Listed", std::make_unique<TFolder>("Work", "100001")});
    set.Folders.push_back({"Second", std::make_unique<TFolder>("Other", "100002")});
    set.Folders[0].Folder->Directories = {"C:\\A"};
    set.Folders[0].Folder->LockState = lsPlain;

    // The clone gets folders of its own: renaming and adding a directory in the copy leave the
    // original set's first folder unchanged, while the entry texts and the plain lock state carry
    // over.
    TFolderSet copy = set.Clone();
    copy.Folders[0].Folder->AddDirectory("D:\\B");
    copy.Folders[0].Folder->SetName("Renamed");

    EXPECT_EQ(Found(copy), (std::vector<TFoundFolder>{
                               {"Listed", "Renamed", "100001", "", {"C:\\A", "D:\\B"}},
                               {"Second", "Other", "100002", "", {}},
                           }));
    EXPECT_EQ(copy.Folders[0].Folder->LockState, lsPlain);
    EXPECT_EQ(Found(set), (std::vector<TFoundFolder>{
                              {"Listed", "Work", "100001", "", {"C:\\A"}},
                              {"Second", "Other", "100002", "", {}},
                          }));
}

// Stems that differ only in letter case are distinct, the first of two equal stems wins (index 1,
// not 2), and a prefix such as "12345" matches nothing.
TEST_F(FolderSetTest, FindByFileStemComparesEveryByte) {
    TFolderSet set = TFolderSet::CreateEmpty();
    set.Folders.push_back({"a", std::make_unique<TFolder>("a", "12345a")});
    set.Folders.push_back({"A", std::make_unique<TFolder>("A", "12345A")});
    set.Folders.push_back({"again", std::make_unique<TFolder>("again", "12345A")});

    EXPECT_EQ(set.FindByFileStem("12345A"), set.Folders[1].Folder.get());
    EXPECT_EQ(set.FindByFileStem("12345a"), set.Folders[0].Folder.get());
    EXPECT_EQ(set.FindByFileStem("12345"), nullptr);
}

} // namespace
