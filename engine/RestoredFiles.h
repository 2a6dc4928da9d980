#pragma once

#include "platform/Files.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Where and how the decryption pass puts a restored file back.
namespace engine {

// Whether `path`, a path that begins with its drive letter, lies in the
// definition directory of its drive, where the stores lie.
bool LiesInDefinitionDirectory(std::string_view path);

// Makes ready the directories that restored files go to.
class TTargetDirectories {
public:
    // Makes the directory that is to hold `path`, a file below
    // `folderDirectory`, creating what is missing of it. False, with nothing
    // made, when an entry below the folder's directory on the way is not a
    // directory of its own (a symbolic link, a file): the file would land
    // outside the folder. The files of one directory come one after the
    // other: the directory made ready last is not looked at again. The look
    // guards against entries that were there when the pass came to the
    // directory; one put there while the pass runs could come between a
    // look and the file's creation anyway.
    bool Prepare(std::string_view folderDirectory, std::string_view path);

private:
    // With its closing backslash.
    std::string lastReady_;
};

// Creates the file at `target` anew for the owner only. When an entry was
// there, an existing file loses its read-only and hidden attributes first and
// is truncated; a symbolic link or other entry that is no regular file is
// removed, never written through. A new file is created where the lookup
// found its place, without resolving the path again.
std::optional<platform::TFile> CreateRestoredFile(const platform::TPathLookup& target);

// The attribute word to give a restored file: the permission bits the store
// kept (those that let a program run as another user left out), or the
// owner's read and write for a store that kept none, then the 8 attribute
// bits, read-only removing the write permission.
uint32_t RestoredAttributes(uint32_t storedAttributes);

} // namespace engine
