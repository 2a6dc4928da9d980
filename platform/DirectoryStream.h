#pragma once

#include <dirent.h>
#include <memory>
#include <string>

namespace platform {

struct TDirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// An open directory listing, closed when it goes out of scope; null when the
// directory could not be opened.
using TDirectoryStream = std::unique_ptr<DIR, TDirectoryCloser>;

inline TDirectoryStream OpenDirectoryStream(const std::string& hostPath) {
    return TDirectoryStream(::opendir(hostPath.c_str()));
}

} // namespace platform
