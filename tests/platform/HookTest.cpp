/*
 * Tests the file operation hook set with SetFileOperationHook, which calls that change the disk
 * consult with an operation kind and a Windows path. A hook that returns false makes the call fail
 * and must leave the drive unchanged; the first test checks this by comparing recursive lstat
 * snapshots taken before and after each refused call. The other tests use the hook to act as a
 * full disk, show that reads and queries never reach it, and show that setting an empty hook
 * removes it.
 */
#include "TemporaryPrefix.h"
#include "platform/Attributes.h"
#include "platform/DosTime.h"
#include "platform/FileOperationHook.h"
#include "platform/FileSystemSync.h"
#include "platform/Files.h"
#include "platform/Find.h"

#include <functional>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::TFile;
using platform::TFileOperation;

struct TRecordedOperation {
    TFileOperation operation;
    std::string path;
    bool operator==(const TRecordedOperation&) const = default;
};

class HookTest : public TemporaryPrefixTest {
protected:
    // Records every operation and refuses those for which `refuse` says so.
    void InstallRecorder(std::function<bool(TFileOperation)> refuse) {
        // The lambda captures this so that it can append to recorded_. It returns the negation of
        // refuse, so refuse returning true means the operation is refused.
        platform::SetFileOperationHook(
            [this, refuse](TFileOperation operation, std::string_view path) {
                recorded_.push_back({operation, std::string(path)});
                return !refuse(operation);
            });
    }

    // Cleared before each case, so that exactly one hook call can be compared per action.
    std::vector<TRecordedOperation> recorded_;
};

// The state of the drive, compared before and after a refused operation.
std::string Snapshot(const fs::path& root) {
    std::string snapshot;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        // lstat describes links themselves. Mode, size and mtime seconds reveal any change made by
        // a refused call.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        snapshot += entry.path().string() + " " + std::to_string(status.st_mode) + " " +
                    std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) +
                    "\n";
    }
    return snapshot;
}

TEST_F(HookTest, ARefusedOperationFailsAndChangesNothing) {
    WriteHostFile(OnDrive('C', "File.txt"), "content");
    fs::create_directory(OnDrive('C', "Empty"));
    // Open.txt is created before any hook is installed, so it stays open for the write, flush,
    // attribute and time cases.
    std::optional<TFile> open = TFile::Create("C:\\Open.txt");
    ASSERT_TRUE(open);

    const struct {
        TFileOperation operation;
        const char* path;
        std::function<bool()> action;
    } cases[] = {
        {TFileOperation::Create, "C:\\New.txt",
         [] { return TFile::Create("C:\\New.txt").has_value(); }},
        {TFileOperation::Create, "C:\\Looked.txt",
         [] { return TFile::Create(platform::TPathLookup("C:\\Looked.txt")).has_value(); }},
        {TFileOperation::Write, "C:\\Open.txt", [&] { return open->WriteExact("data", 4); }},
        {TFileOperation::Flush, "C:\\Open.txt", [&] { return open->Flush(); }},
        {TFileOperation::Flush, "C:\\", [] { return platform::FlushDirectory("C:\\"); }},
        {TFileOperation::Rename, "C:\\Moved.txt",
         [] { return platform::MoveFileReplace("C:\\File.txt", "C:\\Moved.txt"); }},
        {TFileOperation::Delete, "C:\\File.txt",
         [] { return platform::DeleteFile("C:\\File.txt"); }},
        {TFileOperation::Delete, "C:\\File.txt",
         []() -> bool {
             // DeleteFiles answers per path, so element 0 is the result for the single file.
             return platform::DeleteFiles(std::vector<std::string>{"C:\\File.txt"})[0];
         }},
        {TFileOperation::CreateDirectory, "C:\\NewDir",
         [] { return platform::CreateDirectory("C:\\NewDir"); }},
        {TFileOperation::RemoveDirectory, "C:\\Empty",
         [] { return platform::RemoveDirectory("C:\\Empty"); }},
        {TFileOperation::SetAttributes, "C:\\File.txt",
         [] { return platform::SetFileAttributes("C:\\File.txt", platform::faReadOnly); }},
        {TFileOperation::SetTime, "C:\\File.txt",
         [] { return platform::SetFileDosTime("C:\\File.txt", 0x00210000); }},
        {TFileOperation::SetAttributes, "C:\\Open.txt",
         [&] { return open->SetAttributes(platform::faReadOnly); }},
        {TFileOperation::SetTime, "C:\\Open.txt", [&] { return open->SetDosTime(0x00210000); }},
        {TFileOperation::SyncFileSystem, "C:\\",
         [] { return platform::TFileSystemSync('C').Sync(); }},
    };
    // Every operation is refused.
    InstallRecorder([](TFileOperation) { return true; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string before = Snapshot(OnDrive('C'));
        recorded_.clear();

        EXPECT_FALSE(c.action());

        // Each action calls the hook exactly once, with the path as given. The move reports its
        // destination, and the directory flush and the sync report the root "C:\".
        EXPECT_EQ(recorded_, std::vector<TRecordedOperation>({{c.operation, c.path}}));
        EXPECT_EQ(Snapshot(OnDrive('C')), before);
    }
}

TEST_F(HookTest, AFullDiskStopsTheWriteThatHitsIt) {
    int writes = 0;
    platform::SetFileOperationHook([&writes](TFileOperation operation, std::string_view) {
        // Writes one and two pass and the third is refused. Because of the short-circuit, other
        // operations never advance the counter.
        return operation != TFileOperation::Write || ++writes <= 2;
    });
    std::optional<TFile> file = TFile::Create("C:\\Store.fld");
    ASSERT_TRUE(file);

    EXPECT_TRUE(file->WriteExact("chunk1", 6));
    EXPECT_TRUE(file->WriteExact("chunk2", 6));
    EXPECT_FALSE(file->WriteExact("chunk3", 6));
    file->Close();

    EXPECT_EQ(ReadHostFile(OnDrive('C', "Store.fld")), "chunk1chunk2");
}

TEST_F(HookTest, CountsOnlyOperationsThatChangeTheDisk) {
    WriteHostFile(OnDrive('C', "Settings/Kolvena.ini"), "old");
    std::map<TFileOperation, int> counts;
    platform::SetFileOperationHook([&counts](TFileOperation operation, std::string_view) {
        ++counts[operation];
        return true;
    });

    // Reading, enumerating and asking leave no trace.
    std::array<char, 3> buffer{};
    ASSERT_TRUE(TFile::OpenRead("C:\\Settings\\Kolvena.ini")->ReadExact(buffer.data(), 3));
    platform::FindFiles("C:\\Settings\\*.*");
    platform::GetFileAttributes("C:\\Settings\\Kolvena.ini");
    platform::FileExists("C:\\Settings\\Kolvena.ini");
    EXPECT_TRUE(counts.empty());

    // An atomic replace from another directory: both directories are flushed.
    {
        std::optional<TFile> file = TFile::Create("C:\\Kolvena.new");
        ASSERT_TRUE(file);
        for (int chunk = 0; chunk < 3; ++chunk) {
            ASSERT_TRUE(file->WriteExact("new", 3));
        }
        ASSERT_TRUE(file->Flush());
    }
    ASSERT_TRUE(platform::MoveFileReplace("C:\\Kolvena.new", "C:\\Settings\\Kolvena.ini"));

    // Three flushes: the file's own Flush, plus one for each of the two directories the replace
    // touches.
    EXPECT_EQ(counts, (std::map<TFileOperation, int>{{TFileOperation::Create, 1},
                                                     {TFileOperation::Write, 3},
                                                     {TFileOperation::Flush, 3},
                                                     {TFileOperation::Rename, 1}}));

    // An empty function removes the hook, so the delete below goes uncounted.
    platform::SetFileOperationHook({});
    counts.clear();
    EXPECT_TRUE(platform::DeleteFile("C:\\Settings\\Kolvena.ini"));
    EXPECT_TRUE(counts.empty()) << "an empty hook is no hook";
}

} // namespace
