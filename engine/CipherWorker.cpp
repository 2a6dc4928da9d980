/*
 * A background thread takes the queued spans in order, ciphers each outside the lock and counts it
 * done. Submit numbers each job, and WaitFor compares that count with a ticket, all under one
 * mutex.
 */
#include "engine/CipherWorker.h"

#include "cipher/Blowfish.h"
#include "engine/Store.h"

#include <cassert>

namespace engine {

TCipherWorker::TCipherWorker(const TBlowfish& cipher, TDirection direction)
    : cipher_(cipher), direction_(direction), thread_([this] { Work(); }) {}

TCipherWorker::~TCipherWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Jobs not yet begun are dropped here; a job under way finishes first, and join waits for
        // it.
        jobs_.clear();
    }
    jobQueued_.notify_one();
    thread_.join();
}

TCipherWorker::TTicket TCipherWorker::Submit(std::span<unsigned char> blocks) {
    assert(!blocks.empty() && blocks.size() % CipherBlockSize == 0);
    TTicket ticket;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(blocks);
        ticket = ++submitted_;
    }
    jobQueued_.notify_one();
    return ticket;
}

void TCipherWorker::WaitFor(TTicket ticket) {
    std::unique_lock lock(mutex_);
    jobDone_.wait(lock, [&] { return done_ >= ticket; });
}

void TCipherWorker::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        jobQueued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        const std::span<unsigned char> blocks = jobs_.front();
        jobs_.pop_front();
        // The lock is released while ciphering, so Submit and WaitFor are not held up.
        lock.unlock();
        Apply(blocks);
        lock.lock();
        ++done_;
        jobDone_.notify_all();
    }
}

void TCipherWorker::Apply(std::span<unsigned char> blocks) const {
    // A 16-byte job has 4 words, so lastWord is 3, and the buffer routine covers blocks 0 to 3 /
    // 2, that is, both blocks.
    const auto lastWord = static_cast<unsigned>(blocks.size() / 4 - 1);
    if (direction_ == TDirection::Encipher) {
        cipher_.EncryptBuffer(blocks.data(), lastWord);
    } else {
        cipher_.DecryptBuffer(blocks.data(), lastWord);
    }
}

} // namespace engine
