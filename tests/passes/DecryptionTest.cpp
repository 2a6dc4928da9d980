// Unlocking: the password check, the replace question, the checksum, stores
// that do not read back, and what each outcome leaves on the disk.
#include "PassTest.h"
#include "engine/FolderSet.h"
#include "platform/FileOperationHook.h"

#include <set>

namespace {

namespace fs = std::filesystem;
using engine::raCancel;
using engine::raNo;
using engine::raYes;
using engine::raYesToAll;
using platform::TFileOperation;

// Builds the box expected for an application error: shown on ApplicationWindowHandle with an OK
// button and the error icon, unlike the warning boxes tied to the main window.
TBox AppErrorBox(std::string caption, std::string text) {
    return {ApplicationWindowHandle, std::move(caption), std::move(text),
            platform::MB_OK | platform::MB_ICONERROR};
}

// Expected when a directory on the way to a restored file cannot be made; it appears on
// MainWindowHandle with a warning icon, so it is not an AppErrorBox.
const TBox CouldNotCreateDirectory{MainWindowHandle, "Kolvena - Error",
                                   "Could not create directory",
                                   platform::MB_OK | platform::MB_ICONWARNING};

// Each test starts from folder "Work" (id 123456) on C:\W and D:\X, locked by a real pass; the
// tests unlock it with "secret", the password ExpectPlain compares against.
class DecryptionTest : public PassTest {
protected:
    // A folder on C and D, locked; `before` holds its files as they were.
    void SetUp() override {
        PassTest::SetUp();
        // a.txt and d.txt carry non-default attribute words and e.txt is empty, so the restored
        // attributes and a zero-length entry are both checked against before.
        MakeFile("C:\\W\\a.txt", "123456789", Word(0640));
        MakeFile("C:\\W\\b.txt", std::string(20000, 'b'));
        MakeFile("C:\\W\\SUB\\c.txt", "in a subdirectory");
        MakeFile("D:\\X\\d.txt", "read-only", Word(0444));
        MakeFile("D:\\X\\e.txt", "");
        // Taken before the folder is saved and locked, so before is the exact plain state,
        // contents, attributes and times, that every complete unlock must reproduce.
        before = SceneFiles();
        SavedFolder({"C:\\W", "D:\\X"});
        Relock();
    }

    // Locks the folder again, as found by a fresh scan.
    void Relock() {
        // A fresh scan rather than the object from the previous pass, so the lock works on what
        // reads back from disk; exactly one folder must be found.
        TFolderSet set = TFolderSet::Create();
        ASSERT_EQ(set.Folders.size(), 1u);
        folder = std::move(set.Folders.front().Folder);
        folder->Encrypt();
        ASSERT_EQ(folder->LockState, lsEncrypted);
        // The stores are captured right after the lock so that failed unlocks can be checked to
        // leave them byte for byte.
        storeC = DefinitionFileOn('C', "123456");
        storeD = DefinitionFileOn('D', "123456");
        // Cleared so that the progress log holds only the entries of the next pass, which
        // ExpectStoresUntouched inspects.
        progress = {};
    }

    // Keys are DOS paths; C:\W and D:\X share no prefix, so merging the two maps drops nothing.
    TFileStates SceneFiles() const {
        TFileStates files = FilesBelow("C:\\W");
        const TFileStates onD = FilesBelow("D:\\X");
        files.insert(onD.begin(), onD.end());
        return files;
    }

    // Unlocked means each drive's definition file is back to plain records naming only that
    // drive's directory, with no store behind them.
    void ExpectPlain(const TFolder& unlocked) {
        EXPECT_EQ(unlocked.LockState, lsPlain);
        EXPECT_EQ(DefinitionFileOn('C', "123456"), DefinitionBytes("Work", {"C:\\W"}, "secret"));
        EXPECT_EQ(DefinitionFileOn('D', "123456"), DefinitionBytes("Work", {"D:\\X"}, "secret"));
    }
    void ExpectPlain() { ExpectPlain(*folder); }

    // The stores are compared without printing them.
    void ExpectStoresUntouched() {
        EXPECT_EQ(folder->LockState, lsEncrypted);
        EXPECT_TRUE(DefinitionFileOn('C', "123456") == storeC) << "the store on C changed";
        EXPECT_TRUE(DefinitionFileOn('D', "123456") == storeD) << "the store on D changed";
        EXPECT_EQ(progress.log.back(), "close");
    }

    TFileStates before;
    std::unique_ptr<TFolder> folder;
    std::string storeC, storeD;
};

TEST_F(DecryptionTest, AWrongPasswordChangesNothing) {
    // Wrong only by case, by one missing character and by one extra character; each must be
    // refused.
    for (const char* password : {"Secret", "secre", "secret!"}) {
        SCOPED_TRACE(password);
        progress = {};

        folder->Decrypt(password);

        // Exactly one box per attempt: the refusal is reported before anything is restored.
        EXPECT_EQ(TakeBoxes(),
                  std::vector<TBox>{AppErrorBox("Wrong password", "Wrong password entered!")});
        // Empty because the lock removed the plain files and a refused unlock restores none.
        EXPECT_EQ(SceneFiles(), TFileStates());
        ExpectStoresUntouched();
    }
}

// Existing files: a.txt read-only and hidden, b.txt and d.txt plain.
TEST_F(DecryptionTest, TheReplaceQuestionDecidesForEachExistingFile) {
    const struct {
        const char* what;
        // The scripted dialog takes these answers in order; asked records file names, not paths,
        // in the order the questions came.
        std::deque<int> answers;
        std::vector<std::string> asked;
        std::set<std::string> keptAsTheyAre;
        std::set<std::string> absent;
        bool unlocked;
    } cases[] = {
        {"Yes to each", {raYes, raYes, raYes}, {"a.txt", "b.txt", "d.txt"}, {}, {}, true},
        {"Yes to all asks no more", {raYesToAll}, {"a.txt"}, {}, {}, true},
        {"No keeps the present file",
         {raNo, raYes, raNo},
         {"a.txt", "b.txt", "d.txt"},
         {"C:\\W\\a.txt", "D:\\X\\d.txt"},
         {},
         true},
        // a.txt replaced an existing file and is removed all the same.
        {"Cancel removes what this pass restored",
         {raYes, raCancel},
         {"a.txt", "b.txt"},
         {"C:\\W\\b.txt", "D:\\X\\d.txt"},
         {"C:\\W\\a.txt", "C:\\W\\SUB\\c.txt", "D:\\X\\e.txt"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the locked state with only the three present files, whatever the
        // previous case restored.
        for (const auto& [path, state] : SceneFiles()) {
            fs::remove(HostOf(path));
        }
        // a.txt is present read-only and hidden, so Yes must replace a file that could not simply
        // be opened for writing.
        MakeFile("C:\\W\\a.txt", "present a", Word(0444, platform::faHidden));
        MakeFile("C:\\W\\b.txt", "present b");
        MakeFile("D:\\X\\d.txt", "present d");
        const TFileStates present = SceneFiles();
        replace.answers = c.answers;
        replace.asked.clear();

        folder->Decrypt("secret");

        // Expected state: the original files, except those kept with their present version and
        // those that must be absent. In the Cancel case b.txt and d.txt stay "present", and a.txt,
        // c.txt and e.txt are gone.
        TFileStates expected = before;
        for (const std::string& path : c.keptAsTheyAre) {
            expected[path] = present.at(path);
        }
        for (const std::string& path : c.absent) {
            expected.erase(path);
        }
        EXPECT_EQ(SceneFiles(), expected);
        EXPECT_EQ(replace.asked, c.asked);
        EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
        // A completed case must be locked again for the next one; a cancelled case left the stores
        // untouched, so the folder is still locked.
        if (c.unlocked) {
            ExpectPlain();
            Relock();
        } else {
            ExpectStoresUntouched();
        }
    }
}

// Yes to all in the first pass must not carry over: the second pass asks about a.txt again.
TEST_F(DecryptionTest, YesToAllLastsForOnePass) {
    for (int pass = 0; pass < 2; ++pass) {
        MakeFile("C:\\W\\a.txt", "present a");
        MakeFile("C:\\W\\b.txt", "present b");
        replace.answers = {raYesToAll};
        replace.asked.clear();

        folder->Decrypt("secret");

        // Only a.txt is asked, although b.txt also exists and is replaced.
        EXPECT_EQ(replace.asked, std::vector<std::string>{"a.txt"});
        EXPECT_EQ(SceneFiles(), before);
        Relock();
    }
}

// A file kept with No was read past without being summed: its store cannot
// be checked.
TEST_F(DecryptionTest, AWrongChecksumWarnsUnlessAFileWasKeptAndTheNextDriveFollows) {
    std::string tampered = storeC;
    // The last byte of a store lies in its checksum word, which follows the file count, so one bit
    // of the stored sum is changed.
    tampered[tampered.size() - 1] ^= 0x40;
    const struct {
        const char* what;
        bool keepA;
        std::vector<TBox> boxes;
    } cases[] = {
        {"every file restored",
         false,
         {AppErrorBox("Kolvena - Checksummafel", "Wrong checksum on the folder.")}},
        {"a file kept", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReplaceDefinitionFile('C', "123456", tampered);
        TFileStates expected = before;
        // Answering No for a.txt makes the pass skip its bytes unsummed, so the mismatch cannot be
        // seen and no box is expected.
        if (c.keepA) {
            MakeFile("C:\\W\\a.txt", "present a");
            expected["C:\\W\\a.txt"] = FilesBelow("C:\\W").at("C:\\W\\a.txt");
            replace.answers = {raNo};
        }

        folder->Decrypt("secret");

        EXPECT_EQ(TakeBoxes(), c.boxes);
        EXPECT_EQ(SceneFiles(), expected);
        // Even with the warning the folder ends plain, so the pass goes on with the store on D.
        ExpectPlain();
        Relock();
    }
}

TEST_F(DecryptionTest, AnEmptyStoreUnlocksToNothing) {
    fs::create_directories(HostOf("C:\\EMPTY"));
    const std::unique_ptr<TFolder> empty = PlainFolder("Empty", "100001", {"C:\\EMPTY"});
    // Saved first so a plain definition file exists for Encrypt to turn into a store.
    empty->Save();
    progress = {};

    empty->Encrypt();

    EXPECT_EQ(empty->LockState, lsEncrypted);
    EXPECT_EQ(DefinitionFileOn('C', "100001"), StoreBytes("Empty", {"C:\\EMPTY"}, "secret", {}));
    // The cleaning phase of an empty directory still runs with a maximum of 1 and no cancel, then
    // the dialog closes.
    const std::vector<std::string> cleaning = {"file Cleaning...", "directory ", "progress 0",
                                               "maximum 1",        "cancel off", "close"};
    // Compared from the end only, since the earlier entries depend on the locking phase.
    EXPECT_TRUE(std::equal(cleaning.rbegin(), cleaning.rend(), progress.log.rbegin()));

    empty->Decrypt("secret");
    EXPECT_EQ(empty->LockState, lsPlain);
    EXPECT_EQ(DefinitionFileOn('C', "100001"), DefinitionBytes("Empty", {"C:\\EMPTY"}, "secret"));
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

// Directories made again hold files whose readers are unknown: owner only.
TEST_F(DecryptionTest, ADeletedDirectoryChainIsMadeAgain) {
    // The whole directory is removed, so the unlock must make C:\W and then C:\W\SUB before it can
    // restore into them.
    fs::remove_all(HostOf("C:\\W"));

    folder->Decrypt("secret");

    EXPECT_EQ(SceneFiles(), before);
    EXPECT_EQ(HostMode(HostOf("C:\\W")), 0700u);
    EXPECT_EQ(HostMode(HostOf("C:\\W\\SUB")), 0700u);
    ExpectPlain();
}

// A crash while a pass rewrote the definition files one drive after the other
// leaves one drive plain, its files on disk, and the other with its store.
TEST_F(DecryptionTest, AHalfLockedFolderReadsAsLockedAndUnlocks) {
    // Each round leaves one drive as a crashed rewrite would: its files written back from before
    // and its definition file plain again, while the other keeps its store.
    for (const char plainDrive : {'D', 'C'}) {
        SCOPED_TRACE(plainDrive);
        for (const auto& [path, state] : before) {
            if (path.front() == plainDrive) {
                MakeFile(path, state.content, state.attributes, state.time);
            }
        }
        const std::string directory = plainDrive == 'C' ? "C:\\W" : "D:\\X";
        ReplaceDefinitionFile(plainDrive, "123456", DefinitionBytes("Work", {directory}, "secret"));

        TFolderSet set = TFolderSet::Create();
        TFolder& scanned = *set.Folders.front().Folder;
        // A single drive with a store is enough for the folder to read as locked.
        ASSERT_TRUE(scanned.IsEncrypted());
        scanned.Decrypt("secret");

        EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
        EXPECT_EQ(SceneFiles(), before);
        ExpectPlain(scanned);
        // After unlocking, a further scan must read the folder as plain.
        EXPECT_FALSE(TFolderSet::Create().Folders.front().Folder->IsEncrypted());
        Relock();
    }
}

// Stores composed byte by byte, each unlocked on a drive C made afresh.
class StoreReadingTest : public PassTest {
protected:
    const std::string time = std::to_string(SomeDosTime);
    // The first file of the stores that do not read back whole.
    const TStoredFile good{"C:\\W\\ok.txt;2;" + time + ";32", "ok"};

    // Unlocking `store` as a folder of `directories` must end with a read
    // error once `good` is restored, and keep the store.
    void ExpectReadErrorAfterTheFirstFile(const std::string& store,
                                          const std::vector<std::string>& directories) {
        // Every call starts C afresh with only W and the definition directory holding the store
        // under test.
        std::error_code ignored;
        fs::remove_all(OnDrive('C'), ignored);
        fs::create_directories(OnDrive('C', "W"));
        PutDefinitionFile('C', "123456", store);
        // Built directly, not scanned, so the directories come from the argument rather than from
        // the store's records.
        TFolder folder("Work", "123456");
        folder.Directories = directories;

        folder.Decrypt("secret");

        EXPECT_EQ(TakeBoxes(),
                  std::vector<TBox>{ReadErrorBox("Error when reading from the folder\r\rWork")});
        EXPECT_EQ(folder.LockState, lsEncrypted);
        EXPECT_TRUE(DefinitionFileOn('C', "123456") == store) << "the store changed";
        // ok.txt, the entry before the bad one, is restored and stays although the pass fails.
        EXPECT_EQ(ReadHostFile(OnDrive('C', "W/ok.txt")), "ok");
    }
};

// A header that does not read back ends the pass before anything is written
// for it; what was restored before stays, and so does the store.
TEST_F(StoreReadingTest, AHeaderThatDoesNotReadBackIsAReadError) {
    const struct {
        const char* what;
        std::string headerText;
    } cases[] = {
        {"outside the folder", "C:\\OUT\\x.txt;1;" + time + ";32"},
        {"a directory beside the folder's", "C:\\WORK\\x.txt;1;" + time + ";32"},
        {"dot dot", "C:\\W\\..\\x.txt;1;" + time + ";32"},
        {"another drive", "D:\\W\\x.txt;1;" + time + ";32"},
        {"the folder's directory itself", "C:\\W;1;" + time + ";32"},
        {"the definition files", "C:\\KOLVENA.DIR\\123456.FLD;1;" + time + ";32"},
        {"no numbers", "C:\\W\\x.txt"},
        {"two numbers", "C:\\W\\x.txt;1;" + time},
        {"cut at 255 bytes", "C:\\W\\" + std::string(236, 'n') + ";9;5738"},
        {"a size that is no number", "C:\\W\\x.txt;one;" + time + ";32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory record that names the definition directory does not
        // let a header write there.
        const std::vector<std::string> directories = {"C:\\W", "C:\\KOLVENA.DIR"};
        // good comes first, so the bad header is reached only after one file is restored.
        ExpectReadErrorAfterTheFirstFile(
            StoreBytes("Work", directories, "secret", {good, {c.headerText, "x"}}), directories);
        // Lists everything on C to show that no stray directory or file, such as OUT or WORK, was
        // made for the bad header.
        std::set<std::string> entries;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(OnDrive('C'))) {
            entries.insert(fs::relative(entry.path(), OnDrive('C')).string());
        }
        EXPECT_EQ(entries, (std::set<std::string>{"KOLVENA.DIR", "KOLVENA.DIR/123456.FLD", "W",
                                                  "W/ok.txt"}));
    }
}

// A store that ends before the records its headers and file count announce,
// or whose enciphered part is not whole blocks, ends the pass with a read
// error once the records before are restored; the store stays.
TEST_F(StoreReadingTest, AStoreThatEndsEarlyIsAReadError) {
    const std::vector<std::string> directories = {"C:\\W"};
    const auto store = [&](const std::string& size) {
        return StoreBytes(
            "Work", directories, "secret",
            {good, {"C:\\W\\b.txt;" + size + ";" + time + ";32", std::string(20, 'b')}});
    };
    // The well-formed store that the cut cases below are taken from.
    const std::string whole = store("20");
    // The first entry ends after the plain records, its 304-byte header and the 2 bytes of "ok"
    // padded to one 8-byte block; 100 bytes further lands inside the second header.
    const size_t firstEntryEnd = DefinitionBytes("Work", directories, "secret").size() + 304 + 8;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a size larger than what is left", store("70000")},
        {"a file count above the entries",
         whole.substr(0, whole.size() - 8) + CountRecord(3) + whole.substr(whole.size() - 4)},
        {"cut mid-block in the data",
         whole.substr(0, whole.size() - 11) + whole.substr(whole.size() - 8)},
        {"cut inside a header",
         whole.substr(0, firstEntryEnd + 100) + CountRecord(2) + CountRecord(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectReadErrorAfterTheFirstFile(c.bytes, directories);
    }
}

// Stores written by the rules alone: a path may hold semicolons, and a word
// without permission bits gives the owner alone access.
TEST_F(StoreReadingTest, StoredAttributesBecomePermissionsThatNeverWidenAccess) {
    const std::string time = std::to_string(SomeDosTime);
    // Headers read path;size;time;attributes, with the attributes as a decimal number.
    const auto header = [&time](const char* path, size_t size, uint32_t attributes) {
        return std::string(path) + ";" + std::to_string(size) + ";" + time + ";" +
               std::to_string(attributes);
    };
    const struct {
        const char* path;
        uint32_t attributes;
        uint32_t restored;
        unsigned mode;
    } cases[] = {
        {"C:\\W\\x;y.txt", platform::faArchive | platform::faReadOnly,
         Word(0400) | platform::faReadOnly, 0400},
        {"C:\\W\\plain.txt", platform::faArchive, Word(0600), 0600},
        {"C:\\W\\existing.txt", platform::faArchive, Word(0600), 0600},
        {"C:\\W\\shared.txt", Word(0664), Word(0664), 0664},
        {"C:\\W\\setuid", Word(04755), Word(0755), 0755},
    };
    std::vector<TStoredFile> files;
    for (const auto& c : cases) {
        files.push_back({header(c.path, 3, c.attributes), "abc"});
    }
    PutDefinitionFile('C', "123456", StoreBytes("Work", {"C:\\W"}, "secret", files));
    // Present with mode 0644, yet the restored file gets 0600: the present file's wider access
    // must not carry over.
    MakeFile("C:\\W\\existing.txt", "present", Word(0644));
    TFolder folder("Work", "123456");
    folder.Directories = {"C:\\W"};

    folder.Decrypt("secret");

    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
    EXPECT_EQ(folder.LockState, lsPlain);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FilesBelow("C:\\W").at(c.path), (TFileState{"abc", c.restored, SomeDosTime}));
        EXPECT_EQ(HostMode(HostOf(c.path)), c.mode);
    }
}

// Nothing is written through a symbolic link: one at the file is replaced,
// one on the way to it stops the pass.
TEST_F(DecryptionTest, RestoringNeverWritesThroughALink) {
    const fs::path outsideFile = Scratch() / "outside.txt";
    WriteHostFile(outsideFile, "outside");
    // a.txt is a link to a file outside; it counts as an existing file, and restoring replaces the
    // link itself rather than writing to its target.
    fs::create_symlink(outsideFile, HostOf("C:\\W\\a.txt"));

    folder->Decrypt("secret");

    EXPECT_EQ(replace.asked, std::vector<std::string>{"a.txt"});
    EXPECT_EQ(ReadHostFile(outsideFile), "outside");
    EXPECT_FALSE(fs::is_symlink(HostOf("C:\\W\\a.txt")));
    EXPECT_EQ(SceneFiles(), before);
    ExpectPlain();
    Relock();
    // SUB is removed so it can be replaced by a link to a directory outside, which the restore
    // must refuse to follow.
    fs::remove_all(HostOf("C:\\W\\SUB"));

    const fs::path outsideDirectory = Scratch() / "outside";
    fs::create_directories(outsideDirectory);
    fs::create_directory_symlink(outsideDirectory, OnDrive('C', "W/SUB"));

    folder->Decrypt("secret");

    EXPECT_EQ(TakeBoxes(), std::vector<TBox>{CouldNotCreateDirectory});
    EXPECT_TRUE(fs::is_empty(outsideDirectory));
    ExpectStoresUntouched();
}

TEST_F(DecryptionTest, ADirectoryOrFileThatCannotBeMadeEndsThePassAndKeepsTheStores) {
    const struct {
        const char* what;
        std::function<void()> arrange;
        TBox box;
    } cases[] = {
        {"a file where a directory belongs",
         [this] { WriteHostFile(OnDrive('C', "W/SUB"), "in the way"); }, CouldNotCreateDirectory},
        {"a file that cannot be created",
         [] {
             // Returning false makes the hooked operation fail; only the creation of b.txt is
             // refused, so a.txt is restored before the pass stops.
             platform::SetFileOperationHook([](TFileOperation operation, std::string_view path) {
                 return !(operation == TFileOperation::Create && path == "C:\\W\\b.txt");
             });
         },
         WriteErrorBox("Error when writing to the file\r\rC:\\W\\b.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(OnDrive('C', "W"), ignored);
        fs::create_directories(OnDrive('C', "W"));
        progress = {};
        c.arrange();

        folder->Decrypt("secret");

        // Cleared right after the pass so that the refusal does not reach the next case.
        platform::SetFileOperationHook({});
        EXPECT_EQ(TakeBoxes(), std::vector<TBox>{c.box});
        // a.txt was restored before the failure and is left in place, while the stores stay as
        // they were.
        EXPECT_EQ(FilesBelow("C:\\W").at("C:\\W\\a.txt"), before.at("C:\\W\\a.txt"))
            << "what was restored before stays";
        ExpectStoresUntouched();
    }
}

TEST(PassPathTest, PathsAreCutAtBackslashes) {
    const struct {
        const char* path;
        int count;
        const char* prefix;
    } prefixes[] = {
        {"C:\\A\\B\\", 1, "C:\\"}, {"C:\\A\\B\\", 2, "C:\\A\\"}, {"C:\\A\\B\\", 3, "C:\\A\\B\\"},
        {"C:\\A\\B\\", 4, ""},     {"C:\\A\\B", 3, ""},          {"", 1, ""},
    };
    for (const auto& c : prefixes) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.count));
        // PathPrefix keeps the first count components ending in a backslash and gives "" when
        // there are fewer; "C:\A\B" with 3 has only two backslashes.
        EXPECT_EQ(TFolder::PathPrefix(c.path, c.count), c.prefix);
    }
    // Split at the last backslash; the semicolon stays part of the file name.
    const TPathParts parts = TFolder::SplitPath("C:\\A\\B\\file;1.txt");
    EXPECT_EQ(parts.Directory, "C:\\A\\B");
    EXPECT_EQ(parts.FileName, "file;1.txt");
}

} // namespace
