/*
 * Lists directory trees for the encryption pass and checks them before it runs. Each listing comes
 * from platform::FindFiles on "directory\*.*": every non-directory entry is a file to store, and
 * every directory that is neither hidden nor system is a subdirectory to enter. TTreeListings
 * keeps each directory's split listing in a map, so ShowFirstUnstorableFile and the pass that
 * follows use the same entries. The check goes depth first through each directory: names without a
 * Windows path, then each file's size and header length, then the subdirectories, and it stops at
 * the first problem it shows.
 */
#include "engine/TreeWalk.h"

#include "engine/EngineMessages.h"
#include "platform/AsciiCase.h"
#include "platform/Attributes.h"
#include "platform/UnlistedNames.h"

#include <algorithm>

namespace engine {

namespace {

// Hidden or system keeps a subdirectory out of the walk but never keeps a file from being stored.
constexpr uint32_t NotWalked = platform::faHidden | platform::faSysFile;

bool IsWalkedSubdirectory(const platform::TSearchRec& entry) {
    // Both bits are tested: faDirectory must be set and neither faHidden nor faSysFile.
    return (entry.Attr & platform::faDirectory) != 0 && (entry.Attr & NotWalked) == 0;
}

bool IsStoredFile(const platform::TSearchRec& entry) {
    return (entry.Attr & platform::faDirectory) == 0;
}

std::vector<platform::TSearchRec> EntriesWhere(std::string_view directory,
                                               bool (*wanted)(const platform::TSearchRec&)) {
    std::vector<platform::TSearchRec> entries = platform::FindFiles(ChildPath(directory, "*.*"));
    // Entries the predicate rejects are removed and the rest keep their enumeration order.
    std::erase_if(entries, [wanted](const platform::TSearchRec& entry) { return !wanted(entry); });
    return entries;
}

// The reason a file cannot be stored faithfully, or nothing.
std::string_view UnstorableReason(std::string_view directory, const platform::TSearchRec& file) {
    // Size is tested first, so a file that is both too large and too long a path is reported as
    // FileTooLarge.
    if (file.Size > LargestStoredSize) {
        return FileTooLarge;
    }
    // The header is built exactly as the pass would store it, and then its text is measured.
    if (EntryHeaderText(StoredEntryHeader(directory, file)).size() > LongestHeaderText) {
        return PathTooLong;
    }
    return {};
}

bool ShowFirstUnstorableFileIn(const std::string& directory, TTreeListings& listings) {
    // Such names are shown before any file of the listing, and only the first of them is shown.
    const std::vector<std::string> unlisted = platform::NamesWithoutWindowsPath(directory);
    if (!unlisted.empty()) {
        ShowUnstorableFile(NameWithBackslash, ChildPath(directory, unlisted.front()));
        return true;
    }
    // The listing goes into the shared cache, so the pass later stores exactly these entries.
    const TWalkedEntries& entries = listings.EntriesToWalk(directory);
    for (const platform::TSearchRec& file : entries.files) {
        const std::string_view reason = UnstorableReason(directory, file);
        if (!reason.empty()) {
            ShowUnstorableFile(reason, ChildPath(directory, file.Name));
            return true;
        }
    }
    const std::vector<platform::TSearchRec>& subdirectories = entries.subdirectories;
    // any_of stops at the first subdirectory whose tree showed a file, so at most one file is
    // shown in all.
    return std::any_of(subdirectories.begin(), subdirectories.end(),
                       [&](const platform::TSearchRec& subdirectory) {
                           return ShowFirstUnstorableFileIn(ChildPath(directory, subdirectory.Name),
                                                            listings);
                       });
}

} // namespace

// The enumeration takes the last component as a pattern, so a name holding
// '?' or '*' could match another entry: the name found must be the one asked.
bool IsWalkedDirectory(std::string_view directory) {
    // With no backslash, rfind gives npos and npos + 1 wraps to 0, so the whole string is the
    // name: "C:\a\b" gives "b".
    const std::string_view name = directory.substr(directory.rfind('\\') + 1);
    // The directory path itself is the pattern, so this lists the matching entries of its parent.
    const std::vector<platform::TSearchRec> found = platform::FindFiles(directory);
    return std::any_of(found.begin(), found.end(), [name](const platform::TSearchRec& entry) {
        return IsWalkedSubdirectory(entry) && platform::EqualsIgnoringCase(entry.Name, name);
    });
}

std::vector<platform::TSearchRec> FilesToStore(std::string_view directory) {
    return EntriesWhere(directory, IsStoredFile);
}

std::vector<platform::TSearchRec> SubdirectoriesToWalk(std::string_view directory) {
    return EntriesWhere(directory, IsWalkedSubdirectory);
}

const TWalkedEntries& TTreeListings::EntriesToWalk(std::string_view directory) {
    // The transparent std::less<> lets a string_view be looked up without building a string.
    const auto known = listed_.find(directory);
    if (known != listed_.end()) {
        return known->second;
    }
    TWalkedEntries entries;
    // One enumeration fills both lists, and hidden or system directories go into neither of them.
    for (platform::TSearchRec& entry : platform::FindFiles(ChildPath(directory, "*.*"))) {
        if (IsStoredFile(entry)) {
            entries.files.push_back(std::move(entry));
        } else if (IsWalkedSubdirectory(entry)) {
            entries.subdirectories.push_back(std::move(entry));
        }
    }
    // std::map nodes never move, so the returned reference survives later insertions.
    return listed_.emplace(directory, std::move(entries)).first->second;
}

std::string ChildPath(std::string_view directory, std::string_view name) {
    // Exactly one backslash is added, and a trailing one on `directory` is not checked for.
    return std::string(directory) + '\\' + std::string(name);
}

TEntryHeader StoredEntryHeader(std::string_view directory, const platform::TSearchRec& file) {
    // Size is narrowed to int32_t; UnstorableReason builds this header only after the size has
    // passed LargestStoredSize.
    return {ChildPath(directory, file.Name), static_cast<int32_t>(file.Size), file.Time, file.Attr};
}

bool ShowFirstUnstorableFile(const std::vector<std::string>& directories, TTreeListings& listings) {
    return std::any_of(directories.begin(), directories.end(), [&](const std::string& directory) {
        // A directory that is not found, or is hidden or system, is skipped unlisted, and the
        // first directory that shows a file ends the search.
        return IsWalkedDirectory(directory) && ShowFirstUnstorableFileIn(directory, listings);
    });
}

} // namespace engine
