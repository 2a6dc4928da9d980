// The store's entry headers and its bytes as the encryption pass writes them.
#include "engine/Store.h"

#include "PassTest.h"

#include <climits>

namespace {

using engine::TEntryHeader;

TEST(EntryHeaderTest, TheTextHoldsPathSizeTimeAndAttributes) {
    // 0x88210000 read as a signed 32-bit value is 2283864064 - 4294967296 = -2011103232.
    EXPECT_EQ(engine::EntryHeaderText({"C:\\DATA\\LETTER.DOC", 20480, 573858752, 32}),
              "C:\\DATA\\LETTER.DOC;20480;573858752;32");
    // Times from 2044 on have the high bit set and are written as negative numbers.
    EXPECT_EQ(engine::EntryHeaderText({"C:\\A\\B", 0, 0x88210000, Word(0640)}),
              "C:\\A\\B;0;-2011103232;" + std::to_string(Word(0640)));
}

// The last three fields are split from the right, so a path may itself contain semicolons. Size
// must be plain decimal digits within 0 to INT32_MAX, while time and attributes accept negative
// values that wrap to unsigned. Leading spaces, empty fields and trailing characters make the
// parse fail.
TEST(EntryHeaderTest, SizeTimeAndAttributesAreTheLastThreeFields) {
    const struct {
        const char* text;
        std::optional<TEntryHeader> expected;
    } cases[] = {
        {"C:\\DATA\\LETTER.DOC;20480;573858752;32",
         TEntryHeader{"C:\\DATA\\LETTER.DOC", 20480, 573858752, 32}},
        {"C:\\A\\x;y.txt;3;0;32", TEntryHeader{"C:\\A\\x;y.txt", 3, 0, 32}},
        {"C:\\A\\B;0;-2011103232;-1", TEntryHeader{"C:\\A\\B", 0, 0x88210000, 0xFFFFFFFF}},
        {"C:\\A\\B;2147483647;0;0", TEntryHeader{"C:\\A\\B", INT32_MAX, 0, 0}},
        {"C:\\A\\B;3;0", std::nullopt},
        {"C:\\A\\B", std::nullopt},
        {"", std::nullopt},
        {"C:\\A\\B;abc;0;32", std::nullopt},
        {"C:\\A\\B;-1;0;32", std::nullopt},
        {"C:\\A\\B;2147483648;0;32", std::nullopt},
        {"C:\\A\\B; 3;0;32", std::nullopt},
        {"C:\\A\\B;3;0;", std::nullopt},
        {"C:\\A\\B;3;0;32x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TEntryHeader> header = engine::ParseEntryHeaderText(c.text);
        // An ASSERT failure here ends the whole test, so later cases are not run.
        ASSERT_EQ(header.has_value(), c.expected.has_value());
        if (header) {
            EXPECT_EQ(header->Path, c.expected->Path);
            EXPECT_EQ(header->Size, c.expected->Size);
            EXPECT_EQ(header->Time, c.expected->Time);
            EXPECT_EQ(header->Attributes, c.expected->Attributes);
        }
    }
}

// The result points into `directories` and is compared by address. Matching ignores case, needs at
// least one component after the directory, rejects "." and ".." components, empty components and
// forward slashes, and requires the same drive.
TEST(EntryHeaderTest, APathMustLieBelowAFolderDirectory) {
    const std::vector<std::string> directories = {"C:\\WORK", "C:\\MORE\\DEEP"};
    const struct {
        const char* path;
        const std::string* expected;
    } cases[] = {
        {"C:\\WORK\\a.txt", &directories[0]},
        {"c:\\work\\SUB\\a.txt", &directories[0]},
        {"C:\\MORE\\DEEP\\x", &directories[1]},
        {"C:\\MORE\\x", nullptr},
        {"C:\\WORKS\\a.txt", nullptr},
        {"C:\\WORK", nullptr},
        {"C:\\WORK\\", nullptr},
        {"C:\\WORK\\..\\x", nullptr},
        {"C:\\WORK\\SUB\\..", nullptr},
        {"C:\\WORK\\.\\x", nullptr},
        {"C:\\WORK\\a\\\\b", nullptr},
        {"C:\\WORK\\a/../../b", nullptr},
        {"D:\\WORK\\a.txt", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(engine::EnclosingDirectory(c.path, directories), c.expected);
    }
}

using StoreLayoutTest = PassTest;

// Each drive has a store of its own: its own entries, count and checksum,
// which starts again at zero.
TEST_F(StoreLayoutTest, TheStoreHoldsHeadersPaddedDataCountAndChecksum) {
    MakeFile("C:\\SMALL\\A.TXT", "123456789", Word(0640));
    // The set covers an empty hidden file, a file of exactly one 8-byte block, and a nested
    // subdirectory.
    MakeFile("C:\\SMALL\\EMPTY", "", Word(0600, platform::faArchive | platform::faHidden));
    MakeFile("C:\\SMALL\\SUB\\B.BIN", "8 bytes!", Word(0444));
    MakeFile("D:\\OTHER\\C.TXT", std::string(8193, 'c'));
    const std::unique_ptr<TFolder> folder = SavedFolder({"C:\\SMALL", "D:\\OTHER"}, "password");

    folder->Encrypt();

    // SomeDosTime is MakeFile's default time, written as a decimal field.
    const auto header = [](const char* path, size_t size, uint32_t attributes) {
        return std::string(path) + ";" + std::to_string(size) + ";" + std::to_string(SomeDosTime) +
               ";" + std::to_string(attributes);
    };
    // The expected entries must appear in the order the pass writes them: A.TXT, EMPTY, then
    // SUB\B.BIN.
    EXPECT_EQ(DefinitionFileOn('C', "123456"),
              StoreBytes("Work", {"C:\\SMALL"}, "password",
                         {{header("C:\\SMALL\\A.TXT", 9, Word(0640)), "123456789"},
                          {header("C:\\SMALL\\EMPTY", 0,
                                  Word(0600, platform::faArchive | platform::faHidden)),
                           ""},
                          {header("C:\\SMALL\\SUB\\B.BIN", 8, Word(0444)), "8 bytes!"}}));
    // C.TXT got MakeFile's default Word(0644). Its 8193 bytes are padded to 8200 in the store, but
    // it counts 8193 in the header and the checksum.
    EXPECT_EQ(DefinitionFileOn('D', "123456"),
              StoreBytes("Work", {"D:\\OTHER"}, "password",
                         {{header("D:\\OTHER\\C.TXT", 8193, Word(0644)), std::string(8193, 'c')}}));
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
    EXPECT_EQ(folder->LockState, lsEncrypted);
}

} // namespace
