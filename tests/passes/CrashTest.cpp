// A crash at any moment of a lock or an unlock loses no file: every file's
// content is either plain on disk or in a complete store, and a fresh start
// that unlocks what reads as locked gets every file back. The order of the
// flushes that makes this hold after a power loss is checked from the log of
// the file operations.
#include "PassTest.h"
#include "engine/FolderSet.h"
#include "engine/GatheredWriter.h"
#include "platform/FileOperationHook.h"

#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::TFileOperation;

constexpr int CrashedStatus = 86;
constexpr char Password[] = "crash-pw";

struct TOperation {
    TFileOperation operation;
    std::string path;
};

class CrashTest : public PassTest {
protected:
    // On a memory file system where there is one: the passes sync whole file
    // systems, and on a shared disk each sync would wait for the writes of
    // every other program. What a crash leaves does not depend on where.
    void SetUp() override {
        if (fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0) {
            temporaryDirectory_ = std::make_unique<TScopedVariable>("TMPDIR", "/dev/shm");
        }
        PassTest::SetUp();
    }
    void TearDown() override {
        PassTest::TearDown();
        temporaryDirectory_.reset();
    }

    // A small folder on two drives, written afresh in the plain state.
    void MakeScene() {
        std::error_code ignored;
        for (char drive : {'C', 'D'}) {
            fs::remove_all(OnDrive(drive), ignored);
            fs::create_directories(OnDrive(drive));
        }
        for (const auto& [path, content] : contents_) {
            MakeFile(path, content);
        }
        SavedFolder({"C:\\W", "D:\\X"}, Password);
    }

    static std::unique_ptr<TFolder> ScannedFolder() {
        TFolderSet set = TFolderSet::Create();
        return set.Folders.size() == 1 ? std::move(set.Folders.front().Folder) : nullptr;
    }

    static void Lock() { ScannedFolder()->Encrypt(); }
    static void Unlock() { ScannedFolder()->Decrypt(Password); }

    // The mutating file operations `pass` performs.
    static std::vector<TOperation> OperationsOf(const std::function<void()>& pass) {
        std::vector<TOperation> operations;
        platform::SetFileOperationHook([&](TFileOperation operation, std::string_view path) {
            operations.push_back({operation, std::string(path)});
            return true;
        });
        pass();
        platform::SetFileOperationHook({});
        return operations;
    }

    // The exit status of a child process that runs `work` and exits with its
    // result.
    static int InChild(const std::function<int()>& work) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(work());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs `pass` in a child that ends itself abruptly, without any clean-up,
    // just before its `crashAt`-th mutating file operation.
    static int CrashDuring(const std::function<void()>& pass, size_t crashAt) {
        return InChild([&] {
            platform::SetFileOperationHook(
                [crashAt, count = size_t{0}](TFileOperation, std::string_view) mutable {
                    if (++count == crashAt) {
                        ::_exit(CrashedStatus);
                    }
                    return true;
                });
            pass();
            return 0;
        });
    }

    // What a fresh start makes of the disk, in a process of its own: a scan,
    // and an unlock answered with Yes when the folder reads as locked. 0 when
    // every file has its content and the folder reads as plain.
    int RecoverInChild() {
        return InChild([this] {
            std::unique_ptr<TFolder> folder = ScannedFolder();
            if (folder == nullptr) {
                return Failed("no folder found");
            }
            if (folder->IsEncrypted()) {
                folder->Decrypt(Password);
            }
            folder = ScannedFolder();
            if (folder == nullptr || folder->IsEncrypted() || folder->LockState != lsPlain) {
                return Failed("the folder does not read as plain");
            }
            for (const auto& [path, content] : contents_) {
                if (ReadHostFile(HostOf(path)) != content) {
                    return Failed("the content of " + path + " is lost");
                }
            }
            return TakeBoxes().empty() ? 0 : Failed("a message was shown");
        });
    }

    static int Failed(const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }

    // Crashes `pass` before each of its operations in turn, up to the first
    // point that fails; the number of crash points tried.
    size_t CrashAtEveryPoint(const char* what, const std::function<void()>& arrange,
                             const std::function<void()>& pass) {
        arrange();
        const size_t total = OperationsOf(pass).size();
        for (size_t crashAt = 1; crashAt <= total; ++crashAt) {
            SCOPED_TRACE(std::string(what) + ", crash before operation " + std::to_string(crashAt) +
                         " of " + std::to_string(total));
            arrange();
            const int crashed = CrashDuring(pass, crashAt);
            const int recovered = RecoverInChild();
            EXPECT_EQ(crashed, CrashedStatus);
            EXPECT_EQ(recovered, 0);
            if (crashed != CrashedStatus || recovered != 0) {
                return crashAt;
            }
        }
        return total;
    }

    std::unique_ptr<TScopedVariable> temporaryDirectory_;
    // b.txt is written in two pieces, so a crash also falls inside a file
    // that is being restored and inside its store.
    const std::vector<std::pair<std::string, std::string>> contents_ = {
        {"C:\\W\\a.txt", "alpha"},
        {"C:\\W\\SUB\\b.txt", std::string(engine::TGatheredWriter::PieceSize + 9000, 'b')},
        {"D:\\X\\c.txt", "gamma"},
    };
};

TEST_F(CrashTest, NoFileIsLostWhereverALockOrAnUnlockStops) {
    const size_t lockPoints = CrashAtEveryPoint(
        "lock", [this] { MakeScene(); }, Lock);
    const size_t unlockPoints = CrashAtEveryPoint(
        "unlock",
        [this] {
            MakeScene();
            Lock();
        },
        Unlock);
    EXPECT_GT(lockPoints, 0u);
    EXPECT_GT(unlockPoints, 0u);
    std::printf("crash points tried: %zu in a lock, %zu in an unlock\n", lockPoints, unlockPoints);
}

bool IsPlainFile(const TOperation& logged) {
    return logged.path.find("\\KOLVENA.DIR") == std::string::npos && logged.path.size() > 3;
}

size_t IndexOf(const std::vector<TOperation>& log, TFileOperation operation,
               std::string_view path) {
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].operation == operation && log[i].path == path) {
            return i;
        }
    }
    ADD_FAILURE() << "no such operation on " << path;
    return log.size();
}

// Every store is on the disk before the first plain file goes: the store file
// flushed, renamed into place with its directory flushed, and a definition
// directory made by the pass flushed into its root.
TEST_F(CrashTest, APlainFileIsDeletedOnlyOnceEveryStoreIsOnTheDisk) {
    MakeScene();
    // A folder whose directory on D was added since its files were written.
    fs::remove_all(OnDrive('D', "KOLVENA.DIR"));
    const std::unique_ptr<TFolder> folder =
        PlainFolder("Work", "123456", {"C:\\W", "D:\\X"}, Password);

    const std::vector<TOperation> log = OperationsOf([&folder] { folder->Encrypt(); });

    std::vector<size_t> flushes;
    for (const char* drive : {"C:", "D:"}) {
        const std::string directory = std::string(drive) + "\\KOLVENA.DIR";
        flushes.push_back(IndexOf(log, TFileOperation::Flush, directory + "\\123456.TMP"));
        const size_t rename = IndexOf(log, TFileOperation::Rename, directory + "\\123456.FLD");
        flushes.push_back(rename);
        EXPECT_EQ(log.at(rename + 1).operation, TFileOperation::Flush);
        EXPECT_EQ(log.at(rename + 1).path, directory);
    }
    const size_t madeD = IndexOf(log, TFileOperation::CreateDirectory, "D:\\KOLVENA.DIR");
    EXPECT_EQ(log.at(madeD + 1).operation, TFileOperation::Flush);
    EXPECT_EQ(log.at(madeD + 1).path, "D:\\");
    const auto firstDelete = std::find_if(log.begin(), log.end(), [](const TOperation& logged) {
        return logged.operation == TFileOperation::Delete && IsPlainFile(logged);
    });
    ASSERT_NE(firstDelete, log.end());
    EXPECT_GT(static_cast<size_t>(firstDelete - log.begin()),
              *std::max_element(flushes.begin(), flushes.end()));
}

// The stores are dropped only once every restored file is on the disk.
TEST_F(CrashTest, TheStoresAreDroppedOnlyOnceEveryRestoredFileIsOnTheDisk) {
    MakeScene();
    Lock();

    const std::vector<TOperation> log = OperationsOf(Unlock);

    size_t lastRestoring = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (IsPlainFile(log[i])) {
            lastRestoring = i;
        }
    }
    const size_t syncC = IndexOf(log, TFileOperation::SyncFileSystem, "C:\\");
    const size_t syncD = IndexOf(log, TFileOperation::SyncFileSystem, "D:\\");
    const size_t firstRewrite = IndexOf(log, TFileOperation::Create, "C:\\KOLVENA.DIR\\123456.TMP");
    EXPECT_GT(std::min(syncC, syncD), lastRestoring);
    EXPECT_GT(firstRewrite, std::max(syncC, syncD));
}

} // namespace
