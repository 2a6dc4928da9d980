/*
 * Finds the user's home directory from $HOME, falling back to the password database entry of the
 * real user id.
 */
#include "platform/HomeDirectory.h"

#include "platform/Environment.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

std::string HomeDirectory() {
    const std::string home = GetEnvironmentVariable("HOME").value_or(std::string());
    if (!home.empty()) {
        return home;
    }
    long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the limit is indeterminate, and a 16384-byte buffer is used instead.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

} // namespace platform
