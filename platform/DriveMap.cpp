/*
 * Keeps the drive-letter map: the [Drives] section of <prefix>/drives.ini, parsed into 26 slots
 * indexed from A. A missing file is first written with default drives. The parsed map is cached
 * and keyed by the file's device, inode, size and modification time, so it is parsed again only
 * when those or the prefix change. CurrentDriveMap reads through that cache. While any
 * TDriveMapHold lives, it instead returns the map kept in the shared hold state, taking the hold
 * mutex before the cache mutex. MappedDrive indexes whatever map CurrentDriveMap returns.
 */
#include "platform/DriveMap.h"

#include "platform/AsciiCase.h"
#include "platform/Drives.h"
#include "platform/HomeDirectory.h"
#include "platform/Prefix.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kDriveMapName = "/drives.ini";

std::string_view Trim(std::string_view text) {
    // A line of only blanks trims to an empty view.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    // find_last_not_of cannot be npos here, because a non-blank character was found.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

unsigned DriveTypeNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, unsigned> kTypes[] = {
        {"fixed", DRIVE_FIXED}, {"removable", DRIVE_REMOVABLE}, {"remote", DRIVE_REMOTE},
        {"cdrom", DRIVE_CDROM}, {"ramdisk", DRIVE_RAMDISK},
    };
    for (const auto& [typeName, type] : kTypes) {
        if (EqualsIgnoringCase(name, typeName)) {
            return type;
        }
    }
    return DRIVE_UNKNOWN;
}

// "<host directory>,<type>"; the directory may itself hold commas, so the type
// is what follows the last one.
std::optional<TMappedDrive> ParseDriveValue(std::string_view value) {
    // "/mnt/a,b,remote" gives root "/mnt/a,b" and type remote. Without a comma, substr(0, npos) is
    // the whole value and the type is unknown.
    const size_t comma = value.rfind(',');
    std::string root(Trim(value.substr(0, comma)));
    const unsigned type = comma == std::string_view::npos
                              ? DRIVE_UNKNOWN
                              : DriveTypeNamed(Trim(value.substr(comma + 1)));
    // Relative or empty roots make the entry invalid.
    if (root.empty() || root.front() != '/') {
        return std::nullopt;
    }
    // "/data//" becomes "/data", while "/" stays as it is.
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    return TMappedDrive{root, type};
}

int DriveIndex(char letter) {
    const char lower = AsciiLower(letter);
    // 'c' and 'C' both give 2; anything outside a-z gives -1.
    return (lower >= 'a' && lower <= 'z') ? lower - 'a' : -1;
}

// Section [Drives], one key per letter; comments start with ';' or '#'. The
// first entry of a letter counts, as with the Windows profile functions.
TDriveMap ParseDriveMap(std::istream& input) {
    TDriveMap map;
    bool inDrives = false;
    std::string rawLine;
    while (std::getline(input, rawLine)) {
        const std::string_view line = Trim(rawLine);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Without a ']', the rest of the line is taken as the section name. Any other section
            // name turns entry reading off.
            const size_t close = line.find(']');
            inDrives = EqualsIgnoringCase(Trim(line.substr(1, close - 1)), "Drives");
            continue;
        }
        const size_t equals = line.find('=');
        if (!inDrives || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trim(line.substr(0, equals));
        // Keys longer than one character, such as "CD", are ignored.
        const int index = key.size() == 1 ? DriveIndex(key.front()) : -1;
        // A value that fails to parse leaves the slot empty, so a later line for the same letter
        // can still fill it.
        if (index >= 0 && !map[index]) {
            map[index] = ParseDriveValue(Trim(line.substr(equals + 1)));
        }
    }
    return map;
}

std::string DefaultDriveMapText(const std::string& prefix) {
    // C lives under the prefix, H is the home directory when one is known, and Z is the host root.
    std::string text = "[Drives]\nC=" + prefix + "/drive_c,fixed\n";
    const std::string home = HomeDirectory();
    if (!home.empty()) {
        text += "H=" + home + ",fixed\n";
    }
    return text + "Z=/,remote\n";
}

// Written to a temporary file and renamed into place, so that a reader never
// sees half a map.
void WriteDefaultDriveMap(const std::string& prefix) {
    ::mkdir((prefix + "/drive_c").c_str(), 0700);
    std::string temporary = prefix + "/drives.ini.XXXXXX";
    // mkstemp rewrites the XXXXXX in place, so `temporary` holds the real name used by rename and
    // unlink.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return;
    }
    const std::string text = DefaultDriveMapText(prefix);
    // A short write counts as failure. The fsync before the rename keeps the renamed file's
    // contents after a crash.
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    // On any failure the temporary file is removed, and an existing map file is left untouched.
    if (!written || ::rename(temporary.c_str(), (prefix + kDriveMapName).c_str()) != 0) {
        ::unlink(temporary.c_str());
    }
}

// The whole timespec is compared, nanoseconds included. On a file system that records them, an
// edit of the same size within one second is still noticed.
struct TMapIdentity {
    std::string prefix;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const TMapIdentity& other) const {
        return prefix == other.prefix && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

std::optional<TMapIdentity> IdentifyMapFile(const std::string& prefix) {
    struct stat status {};
    if (::stat((prefix + kDriveMapName).c_str(), &status) != 0) {
        return std::nullopt;
    }
    return TMapIdentity{prefix, status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

// The map as the file gives it now.
std::shared_ptr<const TDriveMap> ReadCurrentDriveMap(const std::string& prefix) {
    static std::mutex mutex;
    static std::optional<TMapIdentity> cachedIdentity;
    static std::shared_ptr<const TDriveMap> cachedMap;

    // A map file that exists proves the prefix exists: only a missing one
    // needs the prefix made, so a lookup costs one stat.
    std::optional<TMapIdentity> identity = IdentifyMapFile(prefix);
    // Only a missing file triggers writing the defaults; any other stat error gives an empty map.
    if (!identity && errno == ENOENT) {
        WriteDefaultDriveMap(PrefixDirectory());
        identity = IdentifyMapFile(prefix);
    }
    if (!identity) {
        // A fresh empty map, not cached, so every letter reads as absent.
        return std::make_shared<const TDriveMap>();
    }
    // The stat happens before the lock, which guards only the comparison with the cache and the
    // parse.
    const std::lock_guard<std::mutex> lock(mutex);
    // An empty cachedIdentity differs from any identity, so the first call always parses.
    if (cachedIdentity != identity) {
        std::ifstream file(prefix + kDriveMapName);
        // A new object is made, so callers still holding the previous map keep it intact.
        cachedMap = std::make_shared<const TDriveMap>(ParseDriveMap(file));
        cachedIdentity = identity;
    }
    return cachedMap;
}

// The state of the holds: how many live, and the map they keep with the
// prefix it came from.
struct THeldMap {
    std::mutex mutex;
    int holds = 0;
    std::string prefix;
    std::shared_ptr<const TDriveMap> map;
};

THeldMap& HeldMap() {
    static THeldMap held;
    return held;
}

} // namespace

// A hold only counts; the map itself is fetched by the next CurrentDriveMap.
TDriveMapHold::TDriveMapHold() {
    THeldMap& held = HeldMap();
    const std::lock_guard<std::mutex> lock(held.mutex);
    ++held.holds;
}

TDriveMapHold::~TDriveMapHold() {
    THeldMap& held = HeldMap();
    const std::lock_guard<std::mutex> lock(held.mutex);
    // When the last hold ends, the map is dropped, so the next hold starts from the file as it is
    // then.
    if (--held.holds == 0) {
        held.map.reset();
    }
}

std::shared_ptr<const TDriveMap> CurrentDriveMap() {
    const std::string prefix = ChosenPrefixDirectory();
    THeldMap& held = HeldMap();
    const std::lock_guard<std::mutex> lock(held.mutex);
    // Without a hold, every call stats the map file.
    if (held.holds == 0) {
        return ReadCurrentDriveMap(prefix);
    }
    // A change of prefix during a hold replaces the held map.
    if (!held.map || held.prefix != prefix) {
        held.map = ReadCurrentDriveMap(prefix);
        held.prefix = prefix;
    }
    return held.map;
}

std::optional<TMappedDrive> MappedDrive(char letter) {
    const int index = DriveIndex(letter);
    if (index < 0) {
        return std::nullopt;
    }
    return (*CurrentDriveMap())[index];
}

} // namespace platform
