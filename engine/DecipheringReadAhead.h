#pragma once

#include "engine/CipherWorker.h"
#include "engine/WipedSlots.h"
#include "platform/Files.h"

#include <array>
#include <cstddef>
#include <span>

class TBlowfish;

namespace engine {

// Reads the enciphered store of a definition file ahead in 256 KiB slots and
// hands each slot to a cipher worker as soon as it is read, so that its blocks
// are deciphered on the other core while the pass writes the files restored
// from the slots before. The reads stay on the caller's thread, in file order.
//
// What it hands out is what reading the file from the position it was at when
// the read-ahead was built, and deciphering it 8-byte block by block from
// there, would give: a request that the file cannot fill whole fails, as a
// short read does. A partial block where the file ends is never handed out;
// the store's records are whole blocks, so no request of theirs could be
// filled by it. The file stays the caller's; its position runs ahead of what
// has been handed out.
class TDecipheringReadAhead {
public:
    static constexpr size_t SlotSize = 256 << 10;
    static constexpr size_t SlotCount = 4;

    // Reads the first slots at once; `cipher` must outlive the read-ahead.
    TDecipheringReadAhead(platform::TFile& file, const TBlowfish& cipher);
    TDecipheringReadAhead(const TDecipheringReadAhead&) = delete;
    TDecipheringReadAhead& operator=(const TDecipheringReadAhead&) = delete;

    // Copies the next `count` deciphered bytes to `destination`; false when
    // the file ends (or a read fails) before `count` bytes.
    bool ReadExact(void* destination, size_t count);

private:
    struct TSlot {
        // The whole blocks read into the slot.
        size_t length = 0;
        TCipherWorker::TTicket ticket = 0;
    };

    // The deciphered bytes of the oldest slot not yet handed out, once the
    // worker is done with it; empty when the file has nothing more.
    std::span<const unsigned char> Ready();
    // Reads the next piece of the file into the slot after the last one queued
    // and hands its blocks to the worker; nothing once the file has ended.
    void QueueNextSlot();

    platform::TFile& file_;
    TWipedSlots bytes_{SlotCount, SlotSize};
    std::array<TSlot, SlotCount> slots_{};
    // The oldest queued slot, the one being handed out, and how far.
    size_t head_ = 0;
    size_t next_ = 0;
    size_t queued_ = 0;
    // The last ticket known to be done.
    TCipherWorker::TTicket done_ = 0;
    // A read stopped short of a slot: the file ended.
    bool endSeen_ = false;
    // Declared after the slots' bytes, so that it dies first: a pass that ends
    // early destroys the read-ahead with jobs still queued on those bytes.
    TCipherWorker worker_;
};

} // namespace engine
