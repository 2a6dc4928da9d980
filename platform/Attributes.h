#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Bits of a Windows attribute word.
constexpr uint32_t faReadOnly = 0x01;
constexpr uint32_t faHidden = 0x02;
constexpr uint32_t faSysFile = 0x04;
constexpr uint32_t faDirectory = 0x10;
constexpr uint32_t faArchive = 0x20;
// Set when bits 16 to 27 carry the POSIX permission bits (mode & 07777).
constexpr uint32_t faPermissionsPresent = 0x10000000;
constexpr int kPermissionsShift = 16;
constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// The attribute word of a regular file or directory, the same word FindFiles
// reports: read-only when the owner may not write; hidden, system and archive
// from the extended attribute user.DOSATTRIB (a file without it is archive, a
// directory nothing); faDirectory for a directory; the permission bits in bits
// 16-27 with faPermissionsPresent. INVALID_FILE_ATTRIBUTES when the path does
// not name a regular file or directory (symbolic links and special files have
// no attribute word here).
uint32_t GetFileAttributes(std::string_view path);

// Sets the attribute word of a regular file or directory (a symbolic link is
// never followed). A word with faPermissionsPresent first sets those permission
// bits. Then faReadOnly: setting it removes all write bits, clearing it gives
// the owner write permission back; for a word with permission bits this
// happens only where the two disagree, so a saved word restores the file
// exactly. Hidden, system and archive go to user.DOSATTRIB; a change of them
// fails where the file system keeps no extended attributes. faDirectory and
// bits outside these are ignored.
bool SetFileAttributes(std::string_view path, uint32_t attributes);

} // namespace platform
