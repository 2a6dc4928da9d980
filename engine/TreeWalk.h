#pragma once

#include "engine/Store.h"
#include "platform/Find.h"

#include <map>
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

// The listings of the directories a pass walks, each taken once: the check
// made before the pass starts and the pass itself walk the same listings, so
// the trees are read once, and the pass stores exactly what was checked.
class TTreeListings {
public:
    // FilesToStore and SubdirectoriesToWalk of the directory, from the
    // listing taken the first time it is asked for. The reference stays
    // valid as long as the listings do.
    const TWalkedEntries& EntriesToWalk(std::string_view directory);

private:
    std::map<std::string, TWalkedEntries, std::less<>> listed_;
};
// "directory\name"
std::string ChildPath(std::string_view directory, std::string_view name);
// The entry header that stores a file found in `directory`.
TEntryHeader StoredEntryHeader(std::string_view directory, const platform::TSearchRec& file);

// Walks the trees of `directories` the way the encryption pass does and shows
// the first file it could not store faithfully: one of 2 GB or more, one whose
// header text would pass 255 bytes, one whose name holds a backslash (and a
// directory of such a name, which the walk could not enter). True when there
// is such a file; directories that do not exist are left to the pass.
// The listings it takes are kept in `listings`.
bool ShowFirstUnstorableFile(const std::vector<std::string>& directories, TTreeListings& listings);

} // namespace engine
