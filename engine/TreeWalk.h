#pragma once

#include "engine/Store.h"
#include "platform/Find.h"

#include <string>
#include <string_view>
#include <vector>

// Which entries the encryption pass takes from a folder's directory trees.
// Every file of a walked directory is stored, hidden and system files too;
// subdirectories are walked unless they are hidden or system, so such a
// subdirectory keeps its files plain.
namespace engine {

// The directory itself is found by the enumeration as a directory that is
// neither hidden nor system.
bool IsWalkedDirectory(std::string_view directory);
// The files directly in the directory, in enumeration order.
std::vector<platform::TSearchRec> FilesToStore(std::string_view directory);
// The subdirectories the walk enters, in enumeration order.
std::vector<platform::TSearchRec> SubdirectoriesToWalk(std::string_view directory);
struct TWalkedEntries {
    std::vector<platform::TSearchRec> files;
    std::vector<platform::TSearchRec> subdirectories;
};
// FilesToStore and SubdirectoriesToWalk from one listing of the directory.
TWalkedEntries EntriesToWalk(std::string_view directory);
// "directory\name"
std::string ChildPath(std::string_view directory, std::string_view name);
// The entry header that stores a file found in `directory`.
TEntryHeader StoredEntryHeader(std::string_view directory, const platform::TSearchRec& file);

// Walks the trees of `directories` the way the encryption pass does and shows
// the first file it could not store faithfully: one of 2 GB or more, one whose
// header text would pass 255 bytes, one whose name holds a backslash (and a
// directory of such a name, which the walk could not enter). True when there
// is such a file; directories that do not exist are left to the pass.
bool ShowFirstUnstorableFile(const std::vector<std::string>& directories);

} // namespace engine
