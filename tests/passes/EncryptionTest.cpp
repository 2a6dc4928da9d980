// Locking: what a cancel, a failure or a file the store cannot hold leaves
// behind, and which folders EncryptAll locks.
#include "PassTest.h"
#include "engine/EngineMessages.h"
#include "engine/FolderSet.h"
#include "platform/Drives.h"
#include "platform/FileOperationHook.h"
#include "platform/MessagePump.h"

#include <functional>

namespace {

namespace fs = std::filesystem;
using platform::TFileOperation;

// Builds the message box a test expects to be shown: owner, caption, text and MB_OK combined with
// the icon. By default it uses the error icon and the main window as owner, and it is compared
// field by field with what TakeBoxes returns.
TBox ErrorBox(std::string caption, std::string text, unsigned icon = platform::MB_ICONERROR,
              platform::HWND owner = MainWindowHandle) {
    return {owner, std::move(caption), std::move(text), platform::MB_OK | icon};
}

// Fixture for single-folder passes. MakeScene rebuilds the same two-drive tree for each case,
// SceneFiles snapshots it, and ExpectUndone checks that a pass left no trace.
class EncryptionTest : public PassTest {
protected:
    // A folder on C and D with files of one and of three chunks, a hidden
    // file in a subdirectory and a read-only file; its definition files
    // written in the plain layout.
    std::unique_ptr<TFolder> MakeScene() {
        // The error code is ignored because on the first run the tree may not exist yet, and
        // remove_all would otherwise throw.
        std::error_code ignored;
        for (char drive : {'C', 'D'}) {
            fs::remove_all(OnDrive(drive), ignored);
            fs::create_directories(OnDrive(drive));
        }
        // Nine bytes with mode 0640, so restoring it also checks that the mode is kept.
        MakeFile("C:\\W\\a.txt", "123456789", Word(0640));
        // At 20000 bytes this is the file of three chunks; the message pump and size-change cases
        // rely on it being stored in more than one step.
        MakeFile("C:\\W\\b.txt", std::string(20000, 'b'));
        MakeFile("C:\\W\\SUB\\c.txt", "hidden", Word(0600, platform::faHidden));
        MakeFile("D:\\X\\d.txt", "read-only", Word(0444));
        // An empty file, so a pass must also handle a file of zero bytes.
        MakeFile("D:\\X\\e.txt", "");
        // Writes one plain definition file per drive; each lists only that drive's directory, as
        // ExpectUndone checks.
        return SavedFolder({"C:\\W", "D:\\X"});
    }

    // The keys of the two maps never collide because each path starts with its drive letter, so
    // insert keeps every file.
    TFileStates SceneFiles() const {
        TFileStates files = FilesBelow("C:\\W");
        const TFileStates onD = FilesBelow("D:\\X");
        files.insert(onD.begin(), onD.end());
        return files;
    }

    // Every file as it was, every definition file plain, no file left over.
    void ExpectUndone(TFolder& folder, const TFileStates& before) {
        // Clears the case's hook first, so the checks below see the disk as it is and cannot be
        // failed by it.
        platform::SetFileOperationHook({});
        EXPECT_EQ(SceneFiles(), before);
        EXPECT_FALSE(folder.IsEncrypted());
        EXPECT_EQ(DefinitionFileOn('C', "123456"), DefinitionBytes("Work", {"C:\\W"}, "secret"));
        EXPECT_EQ(DefinitionFileOn('D', "123456"), DefinitionBytes("Work", {"D:\\X"}, "secret"));
        // D's definition directory holds exactly the plain definition file, so a pass that was
        // undone left no temporary or encrypted copy there.
        EXPECT_EQ(DefinitionDirectoryListing('D'), std::vector<std::string>{"123456.FLD"});
        // An empty log means the progress dialog was never shown, which is the expected result for
        // cases refused before they start.
        EXPECT_TRUE(progress.log.empty() || progress.log.back() == "close")
            << "a dialog that was shown is closed at the end";
    }
};

TEST_F(EncryptionTest, ACancelOrAFailureUndoesThePass) {
    const TBox writeError = WriteErrorBox("Error when writing to the folder\r\rWork");
    // Each case names itself, sets up its fault in arrange, and lists the boxes the pass must
    // show. An empty list means a cancel is silent.
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::vector<TBox> boxes;
    } cases[] = {
        {"cancel at the first file", [this] { progress.cancelAtFile = "a.txt"; }, {}},
        {"cancel in the middle of a file",
         [this] {
             // The pass calls the pump while it works. The second call presses Cancel, so the pass
             // is stopped after it has begun storing but before it finishes.
             platform::SetMessagePump([this, chunks = 0]() mutable {
                 if (++chunks == 2) {
                     progress.PressCancel();
                 }
             });
         },
         {}},
        {"cancel on D once the store of C is complete",
         [this] { progress.cancelAtFile = "d.txt"; },
         {}},
        // The disk stays full: the plain rewrite of D fails as well, and D's
        // plain file, never replaced, stays.
        {"a full disk on D",
         [] {
             // A false return makes the operation fail. The counter only advances on writes to D
             // because of the short-circuit: D's first two writes succeed and every later one
             // fails, which gives the two write-error boxes.
             platform::SetFileOperationHook(
                 [writes = 0](TFileOperation operation, std::string_view path) mutable {
                     return !(operation == TFileOperation::Write && path.starts_with("D:") &&
                              ++writes >= 3);
                 });
         },
         {writeError, writeError}},
        // The file is moved away while the pass opens it: from the moment
        // the file stored before it is made read-only until the pass begins
        // to rewrite its definition files.
        {"a file that cannot be opened",
         [this] {
             // The file is moved on the host, below the emulated drive, so the pass sees it vanish
             // without going through the hook.
             const fs::path host = HostOf("C:\\W\\b.txt");
             const fs::path aside = host.string() + ".aside";
             // A two-step state machine. When a.txt's attributes are set (step 0), b.txt is moved
             // aside. At the next Create (step 1) it is moved back, so the undo finds it in place.
             // Returning true lets every operation proceed.
             platform::SetFileOperationHook(
                 [host, aside, step = 0](TFileOperation operation, std::string_view path) mutable {
                     if (step == 1 && operation == TFileOperation::Create) {
                         fs::rename(aside, host);
                         step = 2;
                     } else if (step == 0 && operation == TFileOperation::SetAttributes &&
                                path == "C:\\W\\a.txt") {
                         fs::rename(host, aside);
                         step = 1;
                     }
                     return true;
                 });
         },
         {ReadErrorBox("Error when reading from the file\r\rC:\\W\\b.txt")}},
    };
    // Every case starts from a freshly built scene. The snapshot is taken before arrange, so the
    // faults that arrange installs cannot change it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TFolder> folder = MakeScene();
        const TFileStates before = SceneFiles();
        // Resetting the progress recorder clears the previous case's cancelAtFile and log.
        progress = {};
        c.arrange();

        folder->Encrypt();

        EXPECT_EQ(TakeBoxes(), c.boxes);
        ExpectUndone(*folder, before);
        // The pump is cleared here because ExpectUndone only clears the file hook.
        platform::SetMessagePump({});
    }
}

// The pass stores exactly the size it listed: a file that changes meanwhile
// would not read back.
TEST_F(EncryptionTest, AFileThatChangesSizeWhileStoredIsAReadError) {
    // The original b.txt has 20000 bytes, so one case shrinks it to 10000 and the other grows it
    // by one byte to 20001.
    const struct {
        const char* what;
        std::string changed;
    } cases[] = {{"shorter", std::string(10000, 'b')}, {"longer", std::string(20001, 'b')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TFolder> folder = MakeScene();
        TFileStates expected = SceneFiles();
        // Undoing does not rewrite the changed file, so the expected end state holds the new
        // content.
        expected["C:\\W\\b.txt"].content = c.changed;
        const fs::path host = HostOf("C:\\W\\b.txt");
        // The hook captures by reference. This holds because c and host outlive the Encrypt call
        // that triggers it.
        platform::SetFileOperationHook([&](TFileOperation operation, std::string_view path) {
            if (operation == TFileOperation::SetAttributes && path == "C:\\W\\b.txt") {
                const fs::file_time_type written = fs::last_write_time(host);
                // The last write time is restored after the rewrite, so only the size tells the
                // pass that the file changed.
                WriteHostFile(host, c.changed);
                fs::last_write_time(host, written);
            }
            return true;
        });

        folder->Encrypt();

        EXPECT_EQ(TakeBoxes(), std::vector<TBox>{ReadErrorBox(
                                   "Error when reading from the file\r\rC:\\W\\b.txt")});
        ExpectUndone(*folder, expected);
    }
}

// Plain files are deleted several at a time once the stores are on the disk;
// one whose delete fails is emptied instead and the user is told, while the
// others are gone and the folder is locked.
TEST_F(EncryptionTest, APlainFileThatCannotBeDeletedIsEmptiedAndReported) {
    // refusals is how many delete attempts on b.txt fail before one succeeds.
    const struct {
        const char* what;
        int refusals;
        std::map<std::string, std::string> left; // path, content
    } cases[] = {
        {"deleted at the second try", 1, {}},
        {"never deleted", 1000, {{"C:\\W\\b.txt", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TFolder> folder = MakeScene();
        std::vector<std::string> deletes;
        platform::SetFileOperationHook(
            [&, refusals = c.refusals](TFileOperation operation, std::string_view path) mutable {
                if (operation != TFileOperation::Delete) {
                    return true;
                }
                if (path.starts_with("C:\\W")) {
                deletes.emplace_back(path);
            }
                return path != "C:\\W\\b.txt" || refusals-- <= 0;
            });

        folder->Encrypt();

        // The hook is cleared so that listing the files below is not affected by it.
        platform::SetFileOperationHook({});
        // Both cases expect the same warning, including the one where the retry succeeds.
        EXPECT_EQ(TakeBoxes(),
                  std::vector<TBox>{ErrorBox("Kolvena - Error",
                                             "Could not remove some files that are now encrypted",
                                             platform::MB_ICONWARNING)});
        EXPECT_TRUE(folder->IsEncrypted());
        // Collects the content of every file still present. The expected map is either empty or
        // holds b.txt with empty content.
        std::map<std::string, std::string> left;
        for (const auto& [path, state] : SceneFiles()) {
            left[path] = state.content;
        }
        EXPECT_EQ(left, c.left);
        const std::vector<std::string> inOrder{"C:\\W\\a.txt", "C:\\W\\b.txt", "C:\\W\\SUB\\c.txt"};
        // The assert guards the three-element slice on the next line against a shorter list.
        ASSERT_GE(deletes.size(), inOrder.size());
        EXPECT_EQ(std::vector<std::string>(deletes.begin(), deletes.begin() + 3), inOrder)
            << "the hook is asked for each file in the order they were stored";
    }
}

TEST_F(EncryptionTest, AMissingOrHiddenDirectoryIsReportedAndUndoesThePass) {
    // A 150-character name makes the warning text longer than 255 characters, so the truncation is
    // exercised.
    const std::string longName = "D:\\" + std::string(150, 'L');
    const struct {
        std::string directory;
        bool hidden;
    } cases[] = {{"D:\\GONE", false}, {"D:\\HID", true}, {longName, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        std::unique_ptr<TFolder> folder = MakeScene();
        // The hidden case creates the directory and then hides it, so it exists on the host but
        // must still be reported.
        if (c.hidden) {
            fs::create_directories(HostOf(c.directory));
            ASSERT_TRUE(platform::SetFileAttributes(c.directory, platform::faHidden));
        }
        // Saving after the push puts the bad directory into D's definition file before the pass
        // reads it.
        folder->Directories.push_back(c.directory);
        folder->Save();
        const TFileStates before = SceneFiles();
        const std::string text = "The directory \"" + c.directory +
                                 "\" which belongs to the folder \"Work\" does not exist. Because "
                                 "of this the encryption can not be done until this is corrected "
                                 "in the configuration.";

        folder->Encrypt();

        // The expected text is cut to its first 255 characters; only the long-name case is
        // affected.
        EXPECT_EQ(TakeBoxes(), std::vector<TBox>{ErrorBox("Warning", text.substr(0, 255))});
        EXPECT_EQ(SceneFiles(), before);
        EXPECT_FALSE(folder->IsEncrypted());
        EXPECT_EQ(DefinitionFileOn('D', "123456"),
                  DefinitionBytes("Work", {"D:\\X", c.directory}, "secret"));
    }
}

// Otherwise the drive's files would stay plain in a folder marked locked.
TEST_F(EncryptionTest, ADefinitionDirectoryThatCannotBeMadeUndoesThePass) {
    const std::unique_ptr<TFolder> folder = MakeScene();
    const TFileStates before = SceneFiles();
    // A regular file takes the place of D's definition directory, so the pass cannot create it
    // there.
    fs::remove_all(OnDrive('D', "KOLVENA.DIR"));
    WriteHostFile(OnDrive('D', "KOLVENA.DIR"), "in the way");

    folder->Encrypt();

    const TBox writeError = WriteErrorBox("Error when writing to the folder\r\rWork");
    EXPECT_EQ(TakeBoxes(), (std::vector<TBox>{writeError, writeError}));
    EXPECT_EQ(SceneFiles(), before);
    // C's definition file must stay plain as well, even though C's own definition directory was
    // never blocked.
    EXPECT_EQ(DefinitionFileOn('C', "123456"), DefinitionBytes("Work", {"C:\\W"}, "secret"));
}

TEST_F(EncryptionTest, AFileTheStoreCannotHoldIsRefusedBeforeAnythingChanges) {
    // The header text "C:\W\<name>;9;573858752;<attributes>" may have 255 bytes.
    const std::string tail = ";9;" + std::to_string(SomeDosTime) + ";" + std::to_string(Word(0644));
    // The 5 is the length of "C:\W\". With longest as the name, the header text is exactly 255
    // bytes, and adding one "n" makes 256.
    const std::string longest = std::string(255 - 5 - tail.size(), 'n');
    const struct {
        const char* what;
        fs::path file; // on the host
        uintmax_t size;
        std::string reason;
        std::string path;
    } cases[] = {
        {"2 GB", OnDrive('C', "W/SUB/huge"), uintmax_t{1} << 31, std::string(engine::FileTooLarge),
         "C:\\W\\SUB\\huge"},
        {"a header text of 256 bytes", OnDrive('C', "W/" + longest + "n"), 9,
         std::string(engine::PathTooLong), "C:\\W\\" + longest + "n"},
        {"a backslash in a name", OnDrive('D', "X/back\\slash"), 1,
         std::string(engine::NameWithBackslash), "D:\\X\\back\\slash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<TFolder> folder = MakeScene();
        const TFileStates before = SceneFiles();
        WriteHostFile(c.file, "");
        // The size is checked again after the pass, to show that the file was refused without
        // being touched.
        fs::resize_file(c.file, c.size); // sparse
        progress = {};

        folder->Encrypt();

        EXPECT_EQ(TakeBoxes(),
                  std::vector<TBox>{ErrorBox("Kolvena - Error", c.reason + "\r\r" + c.path)});
        EXPECT_EQ(progress.log, std::vector<std::string>()) << "nothing started";
        EXPECT_EQ(fs::file_size(c.file), c.size);
        // The file is removed before ExpectUndone because the snapshot was taken before it was
        // written.
        fs::remove(c.file);
        ExpectUndone(*folder, before);
    }
    // One byte less fits.
    const std::unique_ptr<TFolder> folder = MakeScene();
    // Its content is nine bytes, matching the ";9;" in the tail, so this header is exactly 255
    // bytes and must be accepted.
    MakeFile("C:\\W\\" + longest, "123456789");
    folder->Encrypt();
    EXPECT_EQ(folder->LockState, lsEncrypted);
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

TEST_F(EncryptionTest, TooLittleFreeSpaceStopsEitherPassBeforeItStarts) {
    const std::optional<uint64_t> free = platform::GetDiskFreeSpace('D');
    ASSERT_TRUE(free.has_value());
    const TBox noSpace =
        ErrorBox("Not enough free diskspace", "Not enough free space on D: to continue.",
                 platform::MB_ICONERROR, ApplicationWindowHandle);

    std::unique_ptr<TFolder> folder = MakeScene();
    MakeFile("D:\\X\\sparse", "");
    // The sparse file claims 1 GiB more than D has free, so the space check must refuse the pass
    // before the dialog appears.
    fs::resize_file(HostOf("D:\\X\\sparse"), *free + (uint64_t{1} << 30));
    folder->Encrypt();
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>{noSpace});
    EXPECT_EQ(progress.log, std::vector<std::string>());

    folder = MakeScene();
    folder->Encrypt();
    ASSERT_EQ(folder->LockState, lsEncrypted);
    // The definition file is made writable on the host so it can be grown; Decrypt must then
    // refuse it for lack of space.
    fs::permissions(DefinitionHostPath('D', "123456"), fs::perms::owner_write,
                    fs::perm_options::add);
    fs::resize_file(DefinitionHostPath('D', "123456"), *free + (uint64_t{1} << 30));
    progress = {};
    folder->Decrypt("secret");
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>{noSpace});
    EXPECT_EQ(progress.log, std::vector<std::string>());
}

TEST_F(EncryptionTest, NoPassStartsOnAnEncryptedFolderOrOneWhoseStateCannotBeRead) {
    // Cutting the plain definition to 300 bytes leaves a file whose state cannot be read back.
    const std::string truncated = DefinitionBytes("Work", {"C:\\W"}, "secret").substr(0, 300);
    PutDefinitionFile('C', "123456", truncated);
    MakeFile("C:\\W\\a.txt", "a");
    // The folder is built in memory, so only Encrypt's own read of the truncated file decides its
    // state.
    TFolder unreadable("Work", "123456");
    unreadable.Directories = {"C:\\W"};
    unreadable.Password = "secret";

    unreadable.Encrypt();

    EXPECT_EQ(TakeBoxes(),
              std::vector<TBox>{ReadErrorBox("Error when reading from the folder\r\rWork")});
    EXPECT_EQ(DefinitionFileOn('C', "123456"), truncated);
    EXPECT_EQ(progress.log, std::vector<std::string>());

    TFolder encrypted("Work", "123456");
    encrypted.Directories = {"C:\\W"};
    // Marked encrypted only in memory: Encrypt does nothing, writes nothing and shows no box.
    encrypted.LockState = lsEncrypted;
    encrypted.Encrypt();
    EXPECT_EQ(DefinitionFileOn('C', "123456"), truncated);
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

using EncryptAllTest = PassTest;

// One folder is locked beforehand and one is left plain, so EncryptAll must tell them apart.
TEST_F(EncryptAllTest, OnlyFoldersThatAreNotEncryptedAreLocked) {
    MakeFile("C:\\A\\a.txt", "a");
    MakeFile("C:\\B\\b.txt", "b");
    std::unique_ptr<TFolder> locked = PlainFolder("Locked", "100001", {"C:\\A"}, "pw-a");
    locked->Save();
    locked->Encrypt();
    PlainFolder("Plain", "100002", {"C:\\B"}, "pw-b")->Save();
    const std::string lockedFile = DefinitionFileOn('C', "100001");
    progress = {};

    TFolderSet set = TFolderSet::Create();
    set.EncryptAll();

    EXPECT_EQ(std::count(progress.log.begin(), progress.log.end(), "show"), 1);
    // The locked folder's definition file is unchanged byte for byte, so its pass did not run
    // again.
    EXPECT_EQ(DefinitionFileOn('C', "100001"), lockedFile);
    EXPECT_EQ(FilesBelow("C:\\B"), TFileStates());
    // The plain folder is the second entry of the set; this index assumes the set keeps that
    // order.
    EXPECT_TRUE(set.Folders[1].Folder->IsEncrypted());

    // Everything is locked now: nothing is shown.
    progress = {};
    TFolderSet::Create().EncryptAll();
    EXPECT_EQ(progress.log, std::vector<std::string>());
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

// The session may end while a pass dispatches messages: the running folder is
// left to its pass, the others are locked meanwhile.
TEST_F(EncryptAllTest, AFolderWhosePassIsRunningIsLeftToIt) {
    // A 20000-byte file makes the pass call the message pump while the folder is still being
    // stored.
    MakeFile("C:\\A\\a.txt", std::string(20000, 'a'));
    MakeFile("C:\\B\\b.txt", "b");
    PlainFolder("First", "100001", {"C:\\A"}, "pw-a")->Save();
    PlainFolder("Second", "100002", {"C:\\B"}, "pw-b")->Save();
    TFolderSet set = TFolderSet::Create();
    // The first pump call runs EncryptAll inside the running pass, as a session end would. The
    // flag stops the passes that EncryptAll starts from triggering it again.
    platform::SetMessagePump([&set, sessionEnded = false]() mutable {
        if (!sessionEnded) {
            sessionEnded = true;
            set.EncryptAll();
        }
    });

    set.Folders[0].Folder->Encrypt();
    platform::SetMessagePump({});

    // There are two shows: one for First's own pass and one for Second, which EncryptAll locked.
    EXPECT_EQ(std::count(progress.log.begin(), progress.log.end(), "show"), 2);
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
    for (const TFolderEntry& entry : set.Folders) {
        EXPECT_EQ(entry.Folder->LockState, lsEncrypted) << entry.Text;
    }
    // Decrypting both folders confirms that each round-trips its content, including the one whose
    // pass was interrupted by EncryptAll.
    set.Folders[0].Folder->Decrypt("pw-a");
    set.Folders[1].Folder->Decrypt("pw-b");
    EXPECT_EQ(FilesBelow("C:\\A")["C:\\A\\a.txt"].content, std::string(20000, 'a'));
    EXPECT_EQ(FilesBelow("C:\\B")["C:\\B\\b.txt"].content, "b");
    EXPECT_EQ(TakeBoxes(), std::vector<TBox>());
}

} // namespace
