#pragma once

#include "platform/UniqueFd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TBackgroundFlush;

// Every path below is a Windows path ("X:\dir\file"), resolved through the
// drive map with letter case ignored (see Paths.h). Operations that change the
// disk ask the file operation hook first (see FileOperationHook.h).

// A regular file exists at the path. A symbolic link counts by what it points
// to, as on Windows; a directory does not count.
bool FileExists(std::string_view path);
// A directory exists at the path (a link to a directory counts).
bool DirectoryExists(std::string_view path);
// An entry of any kind exists at the path: file, directory, symbolic link (even
// a dangling one, which is not followed), FIFO, socket or device.
bool EntryExists(std::string_view path);

// A path looked up once, for a caller that asks whether an entry is there and
// then creates a file at it: TFile::Create does not resolve the path again.
// It describes the path as it was when looked up; use it right away.
class TPathLookup {
public:
    explicit TPathLookup(std::string_view path);

    const std::string& Path() const { return path_; }
    // As EntryExists.
    bool EntryExists() const { return exists_; }

private:
    friend class TFile;

    std::string path_;
    // nullopt when the path does not resolve.
    std::optional<std::string> host_;
    bool exists_ = false;
};

enum class TEntryKind { Missing, File, Directory, Other };
// The kind of entry at the path, a symbolic link at the last component not
// followed (it is Other, like a FIFO or a device): one status read, where an
// attribute word would need more.
TEntryKind GetEntryKind(std::string_view path);

// Creates one directory with `mode` less the umask; pass 0700 for owner-only.
bool CreateDirectory(std::string_view path, unsigned mode = 0777);
// Removes an empty directory; never a link to one.
bool RemoveDirectory(std::string_view path);
// Removes a file or a symbolic link (not what it points to); never a directory.
bool DeleteFile(std::string_view path);
// Deletes each of `paths` as DeleteFile does, several at a time. The hook is
// asked for each path in turn, on the calling thread, before any is deleted.
// Tells for each path whether it was deleted.
std::vector<bool> DeleteFiles(std::span<const std::string> paths);
// Renames `from` to `to`, replacing an existing file at `to`, then flushes the
// directories involved so that the rename survives a crash.
bool MoveFileReplace(std::string_view from, std::string_view to);
// Makes the entries of the directory at `path` durable (fsync of the directory).
bool FlushDirectory(std::string_view path);

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// An open file, closed when the object goes out of scope; move-only.
class TFile {
public:
    // Opens an existing regular file for reading (a symbolic link is followed;
    // a FIFO or device is refused without blocking).
    static std::optional<TFile> OpenRead(std::string_view path);
    // Creates a regular file for writing, truncating an existing one; never
    // follows a symbolic link at the last component. A new file gets
    // mode & ~umask; a name ending in .exe or .com (any case) also gets the
    // owner's execute permission.
    static std::optional<TFile> Create(std::string_view path, unsigned mode = 0666);
    // The same at a path just looked up.
    static std::optional<TFile> Create(const TPathLookup& target, unsigned mode = 0666);

    ~TFile();
    TFile(TFile&&) noexcept;
    TFile& operator=(TFile&&) noexcept;

    // Reads until `count` bytes or the end of the file; returns the bytes read.
    // A read error ends the reading like the end of the file.
    size_t Read(void* buffer, size_t count);
    // Reads exactly `count` bytes; anything less is a failure.
    bool ReadExact(void* buffer, size_t count);
    // Writes exactly `count` bytes; anything less is a failure.
    bool WriteExact(const void* buffer, size_t count);
    bool Seek(int64_t offset, TSeekOrigin origin);
    std::optional<int64_t> Position() const;
    std::optional<int64_t> Size() const;
    // Makes the data written so far durable (fdatasync).
    bool Flush();
    // Starts writing the data written so far to the disk and flushing it, on
    // a thread of its own (see BackgroundFlush.h), and returns at once, so
    // that a later Flush or file system sync finds less left to wait for. It
    // promises no durability and changes nothing a reader sees, so it does
    // not ask the file operation hook.
    void StartWriteBack();
    // GetFileAttributes for the open file, without looking its path up again.
    uint32_t Attributes() const;
    // SetFileAttributes and SetFileDosTime for the open file, without looking
    // its path up again; each asks the file operation hook as those do.
    bool SetAttributes(uint32_t attributes);
    bool SetDosTime(uint32_t dosDateTime);
    void Close();

private:
    TFile(TUniqueFd fd, std::string_view path);
    static std::optional<TFile> CreateAt(std::string_view path,
                                         const std::optional<std::string>& host, unsigned mode);

    TUniqueFd fd_;
    std::string path_; // the Windows path, for the file operation hook
    // Made by the first StartWriteBack; declared last, so that it is gone
    // before the file is closed.
    std::unique_ptr<TBackgroundFlush> flushAhead_;
};

} // namespace platform
