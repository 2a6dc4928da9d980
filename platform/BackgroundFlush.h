#pragma once

#include "platform/UniqueFd.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

// Flushes a file's data, or a whole file system, on a thread of its own while
// the caller goes on writing. A flush waits about as long as the data not yet
// flushed: on a disk with a large cache of its own (a virtual disk's host
// keeps what it was given until told to flush) the final flush of a pass
// would otherwise wait for all of it at the end. Flushed step by step
// alongside the writing, the final flush finds little left.
//
// It promises nothing and reports nothing: the caller's own flush still
// decides whether the data is durable. It works through a descriptor of its
// own, because each open file description keeps its own record of the
// write-back errors already reported: the errors this one sees are still
// reported to the caller's. It changes nothing a reader sees, so it does not
// ask the file operation hook.
class TBackgroundFlush {
public:
    enum class TScope { FileData, FileSystem };

    // `fd` is a descriptor of the file whose data is flushed (FileData), or of
    // any entry of the file system (FileSystem); the object owns it.
    TBackgroundFlush(TUniqueFd fd, TScope scope);
    // Waits for a flush under way.
    ~TBackgroundFlush();
    TBackgroundFlush(const TBackgroundFlush&) = delete;
    TBackgroundFlush& operator=(const TBackgroundFlush&) = delete;

    // Starts a flush and returns at once. While one is under way the request
    // is dropped: the data written meanwhile waits for the next one.
    void Start();

private:
    void Work();
    void FlushOnce() const;

    const TUniqueFd fd_;
    const TScope scope_;
    std::mutex mutex_;
    std::condition_variable requested_;
    bool pending_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    // Started last, once every member it uses exists.
    std::thread thread_;
};

} // namespace platform
