#pragma once

#include "platform/BackgroundFlush.h"
#include "platform/UniqueFd.h"

#include <optional>

namespace platform {

// Makes everything written to the file system that holds a drive durable
// (syncfs): one call instead of one flush per file. Open it before the first
// write it is to cover: the final Sync reports every write-back error on the
// file system since the object was opened, and only those (an error that came
// before would go unreported).
class TFileSystemSync {
public:
    explicit TFileSystemSync(char driveLetter);

    // Starts a sync on a thread of its own and returns at once (see
    // BackgroundFlush.h), so that the final Sync has less left to wait for.
    void StartSync();
    // Writes out everything cached for the file system and waits for it. It
    // asks the file operation hook (SyncFileSystem, the drive's root "X:\").
    // False when the drive could not be opened or the sync failed.
    bool Sync();

private:
    char driveLetter_;
    TUniqueFd root_;
    // Made by the first StartSync.
    std::optional<TBackgroundFlush> ahead_;
};

} // namespace platform
