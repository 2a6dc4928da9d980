/*
 * Implements existence checks, entry kinds, directory and file removal, directory flushes and
 * replacing renames for Windows paths. Each resolves the path to a host path and calls POSIX. The
 * mutating ones first ask the file operation hook, most of them through ActOnHostPath.
 * MoveFileReplace follows its rename with directory fsyncs through FlushDirectory, which asks the
 * hook again, this time for Flush.
 */
#include "platform/Files.h"

#include "platform/AsciiCase.h"
#include "platform/FileOperationGate.h"
#include "platform/Paths.h"
#include "platform/ResolvedPath.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The status of what the path names, a symbolic link followed. An entry that
// resolution found to be no link needs no second look.
std::optional<struct stat> FollowedStatus(std::string_view path) {
    const std::optional<TResolvedPath> resolved = ResolveWindowsPath(path);
    // A status found during resolution is reused unless it describes a link, which needs stat to
    // follow it.
    if (resolved && resolved->seen.status && !S_ISLNK(resolved->seen.status->st_mode)) {
        return resolved->seen.status;
    }
    struct stat status {};
    // stat follows links, so a dangling link gives nullopt.
    if (!resolved || ::stat(resolved->host.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status;
}

// The common shape of a mutating operation on one path: ask the hook, resolve
// the path, act on the host path.
template <typename Action>
bool ActOnHostPath(TFileOperation operation, std::string_view path, Action action) {
    if (!MayProceed(operation, path)) {
        return false;
    }
    const std::optional<std::string> host = HostPath(path);
    // A path that fails to resolve returns false even after the hook approved.
    return host && action(host->c_str());
}

bool FlushHostDirectory(const char* hostPath) {
    const TUniqueFd directory(::open(hostPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return directory.IsOpen() && ::fsync(directory.Get()) == 0;
}

// "C:\A\B" -> "C:\A", "C:\B" -> "C:\".
std::string_view WindowsParent(std::string_view path) {
    const size_t separator = path.rfind('\\');
    // Position 2 is the backslash after "X:", which must be kept for a root: "C:\B" gives rfind 2
    // and then "C:\". "C:\A\B" gives 4 and then "C:\A". A path without a backslash comes back
    // whole.
    return path.substr(0, separator == 2 ? 3 : separator);
}

} // namespace

bool FileExists(std::string_view path) {
    const std::optional<struct stat> status = FollowedStatus(path);
    return status && S_ISREG(status->st_mode);
}

bool DirectoryExists(std::string_view path) {
    const std::optional<struct stat> status = FollowedStatus(path);
    return status && S_ISDIR(status->st_mode);
}

TPathLookup::TPathLookup(std::string_view path) : path_(path) {
    std::optional<TResolvedPath> resolved = ResolveWindowsPath(path);
    if (resolved) {
        // A path that does not resolve leaves host_ empty and exists_ false; TFile::Create then
        // has nothing to open.
        exists_ = StatEntry(*resolved).has_value();
        host_ = std::move(resolved->host);
    }
}

bool EntryExists(std::string_view path) {
    return TPathLookup(path).EntryExists();
}

TEntryKind GetEntryKind(std::string_view path) {
    const std::optional<struct stat> status = StatWindowsPath(path);
    if (!status) {
        return TEntryKind::Missing;
    }
    if (S_ISREG(status->st_mode)) {
        return TEntryKind::File;
    }
    return S_ISDIR(status->st_mode) ? TEntryKind::Directory : TEntryKind::Other;
}

bool CreateDirectory(std::string_view path, unsigned mode) {
    return ActOnHostPath(TFileOperation::CreateDirectory, path,
                         [mode](const char* host) { return ::mkdir(host, mode) == 0; });
}

bool RemoveDirectory(std::string_view path) {
    return ActOnHostPath(TFileOperation::RemoveDirectory, path,
                         [](const char* host) { return ::rmdir(host) == 0; });
}

bool DeleteFile(std::string_view path) {
    return ActOnHostPath(TFileOperation::Delete, path,
                         [](const char* host) { return ::unlink(host) == 0; });
}

bool FlushDirectory(std::string_view path) {
    return ActOnHostPath(TFileOperation::Flush, path, FlushHostDirectory);
}

bool MoveFileReplace(std::string_view from, std::string_view to) {
    // The hook is asked once, with the target. The flushes below ask it again for Flush.
    if (!MayProceed(TFileOperation::Rename, to)) {
        return false;
    }
    const std::optional<std::string> hostFrom = HostPath(from);
    const std::optional<std::string> hostTo = HostPath(to);
    if (!hostFrom || !hostTo || std::rename(hostFrom->c_str(), hostTo->c_str()) != 0) {
        return false;
    }
    const std::string_view toParent = WindowsParent(to);
    const std::string_view fromParent = WindowsParent(from);
    // Parents equal except for case are flushed once: "C:\D\a" to "C:\d\b" needs one fsync. A
    // failed flush returns false although the rename already happened.
    return FlushDirectory(toParent) &&
           (EqualsIgnoringCase(fromParent, toParent) || FlushDirectory(fromParent));
}

} // namespace platform
