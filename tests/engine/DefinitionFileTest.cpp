// The layout of definition files, as Save writes them and the readers read them.
#include "EngineTest.h"
#include "engine/FolderSet.h"
#include "platform/Attributes.h"

#include <optional>

namespace {

using DefinitionFileTest = EngineTest;

// Each case saves a plain folder under one id and compares the whole file with DefinitionBytes
// built from the values as they should be after cutting. This checks record widths, zero fill and
// truncation together, and no message box may be raised.
TEST_F(DefinitionFileTest, SaveWritesTheRecordsByteForByte) {
    const std::string longest(255, 'N');
    // Three bytes of drive prefix plus 252 make 255, the most a record holds; the cut case adds
    // three bytes past that.
    const std::string longestPath = "C:\\" + std::string(252, 'p');
    const struct {
        const char* what;
        std::string name;
        std::vector<std::string> directories;
        std::string password;
        std::string expected;
    } cases[] = {
        {"zero fill behind short strings",
         "Letters",
         {"C:\\DATA", "C:\\DATA\\OLD"},
         "secret",
         DefinitionBytes("Letters", {"C:\\DATA", "C:\\DATA\\OLD"}, "secret")},
        {"255 bytes fill a record, 15 the password record",
         longest,
         {longestPath},
         "fifteen-chars!!",
         DefinitionBytes(longest, {longestPath}, "fifteen-chars!!")},
        {"longer values are cut",
         longest + "cut",
         {longestPath + "cut"},
         "fifteen-chars!!cut",
         DefinitionBytes(longest, {longestPath}, "fifteen-chars!!")},
        {"UTF-8 counts bytes",
         "Bücher",
         {"C:\\Bücher"},
         "pässwort",
         DefinitionBytes("Bücher", {"C:\\Bücher"}, "pässwort")},
        {"empty password", "Open", {"C:\\OPEN"}, "", DefinitionBytes("Open", {"C:\\OPEN"}, "")},
    };
    // The password record of the longest case, spelled out: no zero byte.
    ASSERT_EQ(PasswordRecord("fifteen-chars!!").size(), 16u);
    // All cases share id 123456, so each Save must fully replace the previous file. The second
    // case writes one directory where the first wrote two, so its file is shorter.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlainFolder(c.name, "123456", c.directories, c.password)->Save();

        EXPECT_EQ(DefinitionFileOn('C', "123456"), c.expected);
        EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
    }
}

// Checks both the host permission bits and the attribute words read through the platform layer:
// the file must be read-only and not hidden.
TEST_F(DefinitionFileTest, AWrittenFileIsReadOnlyForItsOwnerInAHiddenDirectory) {
    const std::unique_ptr<TFolder> folder = PlainFolder("Work", "123456", {"C:\\WORK"});
    folder->Save();

    EXPECT_EQ(DefinitionDirectoryListing('C'), std::vector<std::string>{"123456.FLD"});
    EXPECT_EQ(HostMode(OnDrive('C', "KOLVENA.DIR")), 0700u);
    EXPECT_EQ(HostMode(DefinitionHostPath('C', "123456")), 0400u);
    const uint32_t file = platform::GetFileAttributes("C:\\KOLVENA.DIR\\123456.FLD");
    EXPECT_EQ(file & (platform::faReadOnly | platform::faHidden), platform::faReadOnly);

    // Someone shows the directory; the next write hides it again.
    ASSERT_TRUE(platform::SetFileAttributes("C:\\KOLVENA.DIR", 0));
    folder->Save();
    const uint32_t directory = platform::GetFileAttributes("C:\\KOLVENA.DIR");
    EXPECT_EQ(directory & (platform::faReadOnly | platform::faHidden | platform::faSysFile |
                           platform::faArchive),
              platform::faHidden);
}

// A file that ends with its password record is plain; one byte more is a store.
TEST_F(DefinitionFileTest, OneByteAfterThePasswordRecordMakesTheEncryptedLayout) {
    const std::vector<std::string> directories = {"C:\\A", "C:\\B"};
    const std::string plain = DefinitionBytes("Work", directories, "secret");
    // A 256-byte name record, a 4-byte count and a 16-byte password record make 276, plus one
    // 256-byte record for each directory.
    ASSERT_EQ(plain.size(), 276u + 256u * 2);
    const struct {
        std::string bytes;
        std::string password;
        bool encrypted;
    } cases[] = {
        {plain, "secret", false},
        {plain + '\0', "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        PutDefinitionFile('C', "123456", c.bytes);
        TFolder folder("Work", "123456");
        folder.Directories = directories;

        // The store layout reads back an empty password, so only a file of exactly the plain
        // length yields the saved one.
        EXPECT_EQ(TFolderSet::ReadPassword("C:\\KOLVENA.DIR\\123456.FLD"), c.password);
        EXPECT_EQ(folder.IsEncrypted(), c.encrypted);
        EXPECT_EQ(folder.LockState, c.encrypted ? lsEncrypted : lsPlain);
        EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
    }
}

// All three readers run on every file, each followed by TakeBoxes, so each reader's message boxes
// are checked apart from the others'.
TEST_F(DefinitionFileTest, ReadersTakeWhatTheRecordsHoldAndReportWhereTheyEnd) {
    const std::string nameAndCount = TextRecord("Work") + CountRecord(2);
    const std::string whole = DefinitionBytes("Work", {"C:\\A", "C:\\B"}, "secret");
    const std::vector<TBox> none;
    const std::vector<TBox> cannotOpen = {ReadErrorBox("Could not open the folder")};
    const std::vector<TBox> shortName = {ReadErrorBox("Could not read the name of the folder.")};
    // Read errors after the name record carry the folder name after two carriage returns. A short
    // name record gives the same message to all three readers.
    const std::vector<TBox> shortLater = {ReadErrorBox("Could not read from the folder\r\rWork")};
    const struct {
        const char* what;
        std::optional<std::string> bytes; // none: no file
        std::string name;
        std::vector<std::string> directories;
        std::string password;
        std::vector<TBox> nameBoxes, directoryBoxes, passwordBoxes;
    } cases[] = {
        {"whole file", whole, "Work", {"C:\\A", "C:\\B"}, "secret", none, none, none},
        {"count 0", DefinitionBytes("Work", {}, "pw123"), "Work", {}, "pw123", none, none, none},
        {"negative count: no records",
         TextRecord("Work") + CountRecord(-3) + PasswordRecord("pw123"),
         "Work",
         {},
         "pw123",
         none,
         none,
         none},
        {"no file", std::nullopt, "", {}, "", cannotOpen, cannotOpen, cannotOpen},
        {"short name record", std::string(255, 'x'), "", {}, "", shortName, shortName, shortName},
        {"no count", TextRecord("Work"), "Work", {}, "", none, shortLater, shortLater},
        {"second directory short",
         nameAndCount + TextRecord("C:\\A") + std::string(255, '\0'),
         "Work",
         {"C:\\A"},
         "",
         none,
         shortLater,
         shortLater},
        {"password record short",
         whole.substr(0, whole.size() - 1),
         "Work",
         {"C:\\A", "C:\\B"},
         "",
         none,
         none,
         shortLater},
    };
    const std::string path = "C:\\KOLVENA.DIR\\123456.FLD";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file first makes the no-file case real and keeps each case from seeing the
        // bytes of the case before.
        std::filesystem::remove(DefinitionHostPath('C', "123456"));
        if (c.bytes) {
            PutDefinitionFile('C', "123456", *c.bytes);
        }

        // Readers keep what they got before a short record. The second-directory case still yields
        // C:\A, and the short password record still leaves both directories.
        EXPECT_EQ(TFolderSet::ReadFolderName(path), c.name);
        EXPECT_EQ(TakeBoxes(), c.nameBoxes);
        EXPECT_EQ(TFolderSet::ReadDirectories(path), c.directories);
        EXPECT_EQ(TakeBoxes(), c.directoryBoxes);
        EXPECT_EQ(TFolderSet::ReadPassword(path), c.password);
        EXPECT_EQ(TakeBoxes(), c.passwordBoxes);
    }
}

TEST_F(DefinitionFileTest, TheKeyFromTheEnvironmentReplacesTheBuiltInOne) {
    PutDefinitionFile('C', "123456", DefinitionBytes("Work", {"C:\\A"}, "secret", TestKey));
    // With the variable unset, the read uses the built-in key, which must not recover the password
    // from a file written under TestKey.
    const TScopedVariable unset("KOLVENA_DEFINITION_KEY", std::nullopt);

    EXPECT_NE(TFolderSet::ReadPassword("C:\\KOLVENA.DIR\\123456.FLD"), "secret");

    // Under the built-in key a file reads back what was saved.
    PlainFolder("Work", "654321", {"C:\\A"})->Save();
    EXPECT_EQ(TFolderSet::ReadPassword("C:\\KOLVENA.DIR\\654321.FLD"), "secret");
    // The file saved under the built-in key reads back correctly, yet its bytes differ from
    // DefinitionBytes called without a key argument.
    EXPECT_NE(DefinitionFileOn('C', "654321"), DefinitionBytes("Work", {"C:\\A"}, "secret"));
}

} // namespace
