#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TSearchRec {
    std::string Name; // the name as spelled on disk
    int64_t Size;     // 0 for a directory
    uint32_t Time;    // last-write time, DOS date and time (see DosTime.h)
    uint32_t Attr;    // attribute word, permission bits included (see Attributes.h)
};

// The entries of a directory whose names match the last component of
// `pattern`, a Windows path such as "C:\KOLVENA.DIR\*.FLD". The last component
// is "*.*" (every entry) or a name with the wildcards '*' and '?', letter case
// ignored. Only regular files and directories are reported, never "." and "..";
// symbolic links, sockets, FIFOs and devices are left out, and so are names
// holding a backslash (they have no Windows form). Sorted by name with letter
// case ignored (byte order between names that differ only in case). Empty when
// the directory does not exist or the pattern is malformed.
std::vector<TSearchRec> FindFiles(std::string_view pattern);

} // namespace platform
