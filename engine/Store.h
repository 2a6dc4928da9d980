#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The encrypted store that follows the password record of a definition file
// while its folder is locked. Its entries are enciphered under the folder
// password, each 8-byte block on its own; the two numbers that end it are
// plain:
//
//   for each stored file, in the order of the tree walk:
//     304 bytes   entry header: length byte, the header text, zero fill
//     ...         the file's bytes, the last block zero-padded to 8
//   4 bytes       file count, signed, little-endian
//   4 bytes       checksum of the records and entries (see Checksum.h)
//
// The header text is "path;size;time;attributes": the file's full path, its
// size, its DOS last-write time taken as a signed number, and its attribute
// word, each number in decimal.
namespace engine {

inline constexpr size_t EntryHeaderSize = 304;
// The length byte limits the header text.
inline constexpr size_t LongestHeaderText = 255;
inline constexpr size_t CipherBlockSize = 8;
// The size field is signed 32-bit.
inline constexpr int64_t LargestStoredSize = INT32_MAX;

struct TEntryHeader {
    std::string Path;
    int32_t Size;
    uint32_t Time;
    uint32_t Attributes;
};

// A byte count raised to the next multiple of the cipher's block.
constexpr size_t PaddedToBlock(size_t count) {
    return (count + CipherBlockSize - 1) / CipherBlockSize * CipherBlockSize;
}

std::string EntryHeaderText(const TEntryHeader& header);

// The fields of a header text. The size, time and attributes are its last
// three fields, so a path may hold semicolons. nullopt unless each of them is
// a signed 32-bit decimal number and the size is not negative.
std::optional<TEntryHeader> ParseEntryHeaderText(std::string_view text);

// The first of `directories` that `path` lies below: the directory, a
// backslash, then components that are not empty, "." or "..". Letter case is
// ignored as the drives ignore it. nullptr when there is none: a header with
// such a path would write outside the folder.
const std::string* EnclosingDirectory(std::string_view path,
                                      const std::vector<std::string>& directories);

} // namespace engine
