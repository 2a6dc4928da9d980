#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>

class TBlowfish;

namespace engine {

// Runs the cipher's buffer routines on a thread of its own, so that a pass
// goes on reading and writing files on its thread while the blocks it handed
// over are enciphered or deciphered on the machine's other core. Jobs are
// done in the order they were handed over. The worker only computes: it
// makes no system call, so every file operation stays on the pass's thread
// and keeps its order.
class TCipherWorker {
public:
    enum class TDirection { Encipher, Decipher };
    // Numbers the jobs from 1 in the order they were handed over.
    using TTicket = uint64_t;

    // `cipher` must outlive the worker.
    TCipherWorker(const TBlowfish& cipher, TDirection direction);
    // Drops the jobs not yet begun and waits for the one under way, so that
    // no buffer handed over is touched afterwards.
    ~TCipherWorker();
    TCipherWorker(const TCipherWorker&) = delete;
    TCipherWorker& operator=(const TCipherWorker&) = delete;

    // Hands over `blocks` (a multiple of the cipher's 8-byte block, not
    // empty), to be worked on in place. The bytes must stay untouched by the
    // caller until the ticket is done.
    TTicket Submit(std::span<unsigned char> blocks);
    // Returns once the job of `ticket`, and so every job before it, is done.
    void WaitFor(TTicket ticket);

private:
    void Work();
    void Apply(std::span<unsigned char> blocks) const;

    const TBlowfish& cipher_;
    const TDirection direction_;
    std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable jobDone_;
    std::deque<std::span<unsigned char>> jobs_;
    TTicket submitted_ = 0;
    TTicket done_ = 0;
    bool stopping_ = false;
    // Started last, once every member it uses exists.
    std::thread thread_;
};

} // namespace engine
