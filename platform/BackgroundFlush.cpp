/*
 * Runs one worker thread that waits on a condition variable. Start sets pending_ unless a flush is
 * already pending or running; the worker clears pending_, sets busy_ and flushes without holding
 * the lock. The destructor sets stopping_ and joins the thread.
 */
#include "platform/BackgroundFlush.h"

#include <unistd.h>

namespace platform {

TBackgroundFlush::TBackgroundFlush(TUniqueFd fd, TScope scope)
    : fd_(std::move(fd)), scope_(scope), thread_([this] { Work(); }) {}

TBackgroundFlush::~TBackgroundFlush() {
    {
        std::lock_guard lock(mutex_);
        // stopping_ is set under the mutex so that the worker cannot miss the wakeup between its
        // predicate check and its wait.
        stopping_ = true;
    }
    requested_.notify_one();
    thread_.join();
}

void TBackgroundFlush::Start() {
    {
        std::lock_guard lock(mutex_);
        // A request made while a flush is pending or running is dropped rather than queued.
        if (busy_ || pending_) {
            return;
        }
        pending_ = true;
    }
    requested_.notify_one();
}

void TBackgroundFlush::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        requested_.wait(lock, [this] { return stopping_ || pending_; });
        // stopping_ is checked before pending_, so a request still pending at destruction is never
        // flushed.
        if (stopping_) {
            return;
        }
        pending_ = false;
        busy_ = true;
        // The lock is released during the flush, so Start returns at once and, seeing busy_, drops
        // its request.
        lock.unlock();
        FlushOnce();
        lock.lock();
        busy_ = false;
    }
}

// Errors are left to the caller's own flush (see the class comment).
void TBackgroundFlush::FlushOnce() const {
    if (scope_ == TScope::FileData) {
        // FileData flushes only this file's data; FileSystem syncs the whole file system holding
        // the descriptor.
        static_cast<void>(::fdatasync(fd_.Get()));
    } else {
        static_cast<void>(::syncfs(fd_.Get()));
    }
}

} // namespace platform
