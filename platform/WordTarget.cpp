/*
 * Runs the three attribute-word operations on whichever target was given: the descriptor when no
 * path is held, the path otherwise. Only the drive-root flag decides whether a link at the last
 * component is followed.
 */
#include "platform/WordTarget.h"

#include <fcntl.h>
#include <sys/xattr.h>

namespace platform {

// Returns the value's length, or -1 with errno set, as the system call does. A zero size asks for
// the length alone.
ssize_t TWordTarget::GetXattr(const char* name, void* value, size_t size) const {
    if (path_ == nullptr) {
        return ::fgetxattr(fd_, name, value, size);
    }
    const char* host = path_->host.c_str();
    return path_->isDriveRoot ? ::getxattr(host, name, value, size)
                              : ::lgetxattr(host, name, value, size);
}

bool TWordTarget::SetXattr(const char* name, const void* value, size_t size) const {
    if (path_ == nullptr) {
        return ::fsetxattr(fd_, name, value, size, 0) == 0;
    }
    const char* host = path_->host.c_str();
    return (path_->isDriveRoot ? ::setxattr(host, name, value, size, 0)
                               : ::lsetxattr(host, name, value, size, 0)) == 0;
}

bool TWordTarget::ChangeMode(mode_t mode) const {
    if (path_ == nullptr) {
        return ::fchmod(fd_, mode) == 0;
    }
    return ::fchmodat(AT_FDCWD, path_->host.c_str(), mode,
                      path_->isDriveRoot ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace platform
