#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct TMappedDrive {
    std::string root; // absolute host directory, without a trailing slash unless "/"
    unsigned type;    // one of the DRIVE_* values
};

// Index 0 is drive A, 25 is drive Z; an empty slot is a letter that does not exist.
using TDriveMap = std::array<std::optional<TMappedDrive>, 26>;

// The drive map of the current prefix, read from <prefix>/drives.ini. The file
// is written with the default drives when it is missing, and read again only
// when the prefix or the file (identity, size, modification time) changes.
std::shared_ptr<const TDriveMap> CurrentDriveMap();

// While an object of this class lives, the drive map is not looked at again:
// CurrentDriveMap gives the map it gave when the first hold began (as long as
// the prefix stays the same). A pass that resolves thousands of paths sees
// one map throughout, and pays one stat of the map file instead of one per
// path. Holds nest.
class TDriveMapHold {
public:
    TDriveMapHold();
    ~TDriveMapHold();
    TDriveMapHold(const TDriveMapHold&) = delete;
    TDriveMapHold& operator=(const TDriveMapHold&) = delete;
};

// The entry of `letter` (either case) in the current map.
std::optional<TMappedDrive> MappedDrive(char letter);

} // namespace platform
