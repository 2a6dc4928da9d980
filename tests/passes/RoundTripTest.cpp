// Locking and unlocking real files, and what the dialogs are shown meanwhile.
#include "PassTest.h"
#include "engine/FolderSet.h"

#include <random>

namespace {

namespace fs = std::filesystem;
using platform::faArchive;
using platform::faHidden;
using platform::faSysFile;

std::string RandomBytes(size_t count, unsigned seed) {
    // Seeding with a fixed value makes the same seed always give the same bytes. Each generator
    // output is truncated to its low byte.
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator());
    }
    return bytes;
}

TFileStates Merged(TFileStates a, const TFileStates& b) {
    // insert keeps a's entry for a key that is present in both maps.
    a.insert(b.begin(), b.end());
    return a;
}

using RoundTripTest = PassTest;

TEST_F(RoundTripTest, EveryByteTimeAttributeAndPermissionComesBack) {
    // 1 January 2049: the DOS time has its high bit set.
    constexpr uint32_t Year2049 = (69u << 25) | (1u << 21) | (1u << 16);
    // The sizes sit around the 8-byte block and the 8192-byte chunk (0, 8, 9, 8192, 8193 and over
    // 3 MiB). They are mixed with semicolons and non-ASCII in names, hidden, system, read-only and
    // executable entries, nested and dot directories, and a second drive.
    const struct {
        const char* path;
        std::string content;
        uint32_t attributes;
        uint32_t time;
    } files[] = {
        {"C:\\DATA\\empty", "", Word(0644), SomeDosTime},
        {"C:\\DATA\\eight", RandomBytes(8, 1), Word(0644), SomeDosTime},
        {"C:\\DATA\\nine", RandomBytes(9, 2), Word(0644), SomeDosTime},
        {"C:\\DATA\\full", RandomBytes(8192, 3), Word(0600), SomeDosTime},
        {"C:\\DATA\\full plus one", RandomBytes(8193, 4), Word(0640), Year2049},
        {"C:\\DATA\\big", RandomBytes(3 * 1024 * 1024 + 5, 5), Word(0644), SomeDosTime},
        {"C:\\DATA\\semi;colon;name.txt", "semicolons", Word(0644), SomeDosTime},
        {"C:\\DATA\\Bücher Ü.txt", "UTF-8", Word(0644), SomeDosTime},
        {"C:\\DATA\\hidden.txt", "hidden", Word(0600, faArchive | faHidden), SomeDosTime},
        {"C:\\DATA\\system.sys", "system", Word(0644, faSysFile), SomeDosTime},
        {"C:\\DATA\\read-only.txt", "read-only", Word(0444), SomeDosTime},
        {"C:\\DATA\\run.sh", "#!/bin/sh\n", Word(0755), SomeDosTime},
        {"C:\\DATA\\SUB\\nested\\deep.txt", "deep", Word(0644), SomeDosTime},
        {"C:\\DATA\\.dot\\inside.txt", "dot", Word(0644), SomeDosTime},
        {"D:\\MORE\\d.txt", "on D", Word(0644), SomeDosTime},
        {"D:\\MORE\\SUB2\\e.bin", RandomBytes(20000, 6), Word(0604), SomeDosTime},
    };
    for (const auto& file : files) {
        MakeFile(file.path, file.content, file.attributes, file.time);
    }
    // A hidden subdirectory is not entered: its files stay plain.
    MakeFile("C:\\DATA\\HIDDEN DIR\\keep.txt", "stays");
    // Hidden is set on the directory after its file is made, so MakeFile can still create it.
    ASSERT_TRUE(platform::SetFileAttributes("C:\\DATA\\HIDDEN DIR", faHidden));
    const TFileStates before = Merged(FilesBelow("C:\\DATA"), FilesBelow("D:\\MORE"));
    // The +1 is keep.txt: FilesBelow does descend into the hidden directory, unlike the pass.
    ASSERT_EQ(before.size(), std::size(files) + 1);
    const std::unique_ptr<TFolder> folder = SavedFolder({"C:\\DATA", "D:\\MORE"}, "pw-123");

    folder->Encrypt();

    EXPECT_EQ(folder->LockState, lsEncrypted);
    // After encryption, the only file left below either directory is the one in the hidden
    // directory.
    const TFileStates kept = {*before.find("C:\\DATA\\HIDDEN DIR\\keep.txt")};
    EXPECT_EQ(Merged(FilesBelow("C:\\DATA"), FilesBelow("D:\\MORE")), kept);
    // Directories emptied by the pass remain in place.
    EXPECT_TRUE(fs::is_directory(HostOf("C:\\DATA\\SUB\\nested")));
    EXPECT_EQ(HostMode(DefinitionHostPath('C', "123456")), 0400u);

    // Unlocked as the program would after a restart: from a fresh scan.
    TFolderSet set = TFolderSet::Create();
    // One folder is expected, even though its directories span two drives, each with its own
    // definition file.
    ASSERT_EQ(set.Folders.size(), 1u);
    TFolder& scanned = *set.Folders.front().Folder;
    EXPECT_TRUE(scanned.IsEncrypted());
    scanned.Decrypt("pw-123");

    EXPECT_EQ(scanned.LockState, lsPlain);
    EXPECT_EQ(scanned.Password, "pw-123");
    // Every file comes back with the same content, attribute word, permissions and DOS time,
    // including the 2049 time with its high bit set.
    EXPECT_EQ(Merged(FilesBelow("C:\\DATA"), FilesBelow("D:\\MORE")), before);
    // Each drive's plain definition file lists only that drive's directory.
    EXPECT_EQ(DefinitionFileOn('C', "123456"), DefinitionBytes("Work", {"C:\\DATA"}, "pw-123"));
    EXPECT_EQ(DefinitionFileOn('D', "123456"), DefinitionBytes("Work", {"D:\\MORE"}, "pw-123"));
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
    // No file already existed, so no replace question was asked.
    EXPECT_EQ(replace.asked, std::vector<std::string>());
}

using PassDialogTest = PassTest;

TEST_F(PassDialogTest, ThePassesShowEachFileAndItsChunksAndCleanUp) {
    MakeFile("C:\\W\\a.txt", "123456789");
    MakeFile("C:\\W\\b.txt", std::string(8193, 'b'));
    const std::unique_ptr<TFolder> folder = SavedFolder({"C:\\W"});

    folder->Encrypt();
    // The maximum is the size divided by 8192: 9 gives 0 and 8193 gives 1. Progress then runs one
    // step further, to 1 and 2. During cleaning, cancel is switched off and the directory is shown
    // empty.
    EXPECT_EQ(
        progress.log,
        (std::vector<std::string>{
            "caption Encrypting...", "cancel on", "show",
            // 9 bytes: one chunk; the gauge's maximum counts full chunks.
            "file a.txt", "directory C:\\W", "progress 0", "maximum 0", "progress 1",
            // 8193 bytes: two chunks.
            "file b.txt", "directory C:\\W", "progress 0", "maximum 1", "progress 1", "progress 2",
            // Two files deleted: the maximum is one less.
            "file Cleaning...", "directory ", "progress 0", "maximum 1", "cancel off", "progress 1",
            "progress 2", "close"}));

    progress.log.clear();
    folder->Decrypt("secret");
    // Decryption has no cleaning phase: the log ends with close right after the last chunk.
    EXPECT_EQ(progress.log,
              (std::vector<std::string>{"caption Decrypting...", "cancel on", "show", "file a.txt",
                                        "directory C:\\W", "progress 0", "maximum 0", "progress 1",
                                        "file b.txt", "directory C:\\W", "progress 0", "maximum 1",
                                        "progress 1", "progress 2", "close"}));
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

// Without windows nobody cancels, and an existing file is kept.
TEST_F(PassDialogTest, WithoutDialogsAPassRunsHeadless) {
    // SetUp attached the fakes, so they are detached here before anything runs.
    engine::AttachPassDialogs(nullptr, nullptr);
    MakeFile("C:\\W\\a.txt", "stored");
    MakeFile("C:\\W\\b.txt", std::string(20000, 'b'));
    const TFileStates before = FilesBelow("C:\\W");
    const std::unique_ptr<TFolder> folder = SavedFolder({"C:\\W"});

    folder->Encrypt();
    ASSERT_EQ(folder->LockState, lsEncrypted);
    // MakeFile's defaults match the original time and attributes, so only the content of a.txt
    // should differ afterwards.
    MakeFile("C:\\W\\a.txt", "made while locked");
    folder->Decrypt("secret");

    TFileStates expected = before;
    expected["C:\\W\\a.txt"].content = "made while locked";
    // The file made while locked is kept, and b.txt, at 20000 bytes over three chunks, is restored
    // in full.
    EXPECT_EQ(FilesBelow("C:\\W"), expected);
    EXPECT_EQ(folder->LockState, lsPlain);
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

} // namespace
