/*
 * Implements GetFileAttributes and SetFileAttributes on the host: a Windows path is resolved and
 * statted, and only regular files and directories are used. Setting asks the file operation hook
 * first, then writes hidden, system and archive to user.DOSATTRIB if they differ, and sets the
 * mode last. That order matters because the new mode may take away the owner's write permission,
 * which the extended attribute write needs.
 */
#include "platform/Attributes.h"

#include "platform/AttributeWord.h"
#include "platform/DosAttribXattr.h"
#include "platform/FileOperationGate.h"

#include <cerrno>

namespace platform {

namespace {

// The bits kept in user.DOSATTRIB rather than in the mode.
constexpr uint32_t kKeptBits = faHidden | faSysFile | faArchive;

struct TWordHolder {
    TResolvedPath path;
    struct stat status;
};

// Only regular files and directories have an attribute word.
std::optional<TWordHolder> FindWordHolder(std::string_view windowsPath) {
    std::optional<TResolvedPath> path = ResolveWindowsPath(windowsPath);
    // A status is only taken when the path resolved.
    const std::optional<struct stat> status = path ? StatEntry(*path) : std::nullopt;
    if (!status || !(S_ISREG(status->st_mode) || S_ISDIR(status->st_mode))) {
        return std::nullopt;
    }
    return TWordHolder{std::move(*path), *status};
}

// Permission bits first (the saved ones, or the present ones), then read-only
// on top of them.
mode_t TargetMode(mode_t presentMode, uint32_t word) {
    const bool permissionsGiven = (word & faPermissionsPresent) != 0;
    const mode_t mode =
        permissionsGiven ? (word >> kPermissionsShift) & 07777 : presentMode & 07777;
    const bool wantReadOnly = (word & faReadOnly) != 0;
    // Example: saved permissions 0644 with faReadOnly disagree, so the result is 0644 & ~0222 =
    // 0444; without saved permissions, a present 0444 with read-only cleared becomes 0644.
    if (permissionsGiven && wantReadOnly == ((mode & S_IWUSR) == 0)) {
        return mode;
    }
    return wantReadOnly ? mode & ~mode_t{0222} : mode | S_IWUSR;
}

// User extended attributes can be written only while the owner may write, so a
// read-only entry is made writable for the moment of the change.
bool ChangeKeptBits(const TWordTarget& target, mode_t presentMode, uint32_t bits) {
    const bool madeWritable = (presentMode & S_IWUSR) == 0;
    // If making the entry writable fails, nothing has been changed yet.
    if (madeWritable && !target.ChangeMode((presentMode & 07777) | S_IWUSR)) {
        return false;
    }
    if (WriteDosAttrib(target, bits)) {
        return true;
    }
    // errno is saved because restoring the mode could overwrite it.
    const int writeError = errno;
    if (madeWritable) {
        target.ChangeMode(presentMode & 07777);
    }
    errno = writeError;
    return false;
}

} // namespace

uint32_t GetFileAttributes(std::string_view path) {
    const std::optional<TWordHolder> holder = FindWordHolder(path);
    return holder ? AttributeWord(holder->path, holder->status) : INVALID_FILE_ATTRIBUTES;
}

bool SetFileAttributes(std::string_view path, uint32_t attributes) {
    if (!MayProceed(TFileOperation::SetAttributes, path)) {
        return false;
    }
    const std::optional<TWordHolder> holder = FindWordHolder(path);
    if (!holder) {
        // Paths that are not a regular file or directory fail with EINVAL.
        errno = EINVAL;
        return false;
    }
    return SetAttributeWord(holder->path, holder->status, attributes);
}

bool SetAttributeWord(const TWordTarget& target, const struct stat& status, uint32_t attributes) {
    // The all-ones word is rejected rather than taken as every bit set.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        errno = EINVAL;
        return false;
    }
    const uint32_t keptBits = attributes & kKeptBits;
    const mode_t presentMode = status.st_mode;
    // The attribute is written only when the kept bits change, so an unchanged word needs no
    // extended attribute support.
    if ((AttributeWord(target, status) & kKeptBits) != keptBits &&
        !ChangeKeptBits(target, presentMode, keptBits)) {
        return false;
    }
    // The mode is applied last, after any attribute write, even when the kept bits were unchanged.
    return target.ChangeMode(TargetMode(presentMode, attributes));
}

} // namespace platform
