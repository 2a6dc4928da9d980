#include "engine/DecipheringReadAhead.h"

#include "engine/Store.h"

#include <algorithm>
#include <cstring>

namespace engine {

TDecipheringReadAhead::TDecipheringReadAhead(platform::TFile& file, const TBlowfish& cipher)
    : file_(file), worker_(cipher, TCipherWorker::TDirection::Decipher) {
    while (queued_ < SlotCount && !endSeen_) {
        QueueNextSlot();
    }
}

bool TDecipheringReadAhead::ReadExact(void* destination, size_t count) {
    auto* bytes = static_cast<unsigned char*>(destination);
    while (count > 0) {
        const std::span<const unsigned char> ready = Ready();
        if (ready.empty()) {
            return false;
        }
        const size_t taken = std::min(count, ready.size());
        std::memcpy(bytes, ready.data(), taken);
        next_ += taken;
        bytes += taken;
        count -= taken;
    }
    return true;
}

// A slot used up is read into again at once, as the newest, so the worker
// always has the slots ahead of the one being handed out.
std::span<const unsigned char> TDecipheringReadAhead::Ready() {
    if (queued_ > 0 && next_ == slots_[head_].length) {
        head_ = (head_ + 1) % SlotCount;
        next_ = 0;
        --queued_;
        QueueNextSlot();
    }
    if (queued_ == 0) {
        return {};
    }
    const TSlot& head = slots_[head_];
    if (done_ < head.ticket) {
        worker_.WaitFor(head.ticket);
        done_ = head.ticket;
    }
    return {bytes_.Slot(head_) + next_, head.length - next_};
}

// TFile::Read stops short only at the end of the file (or at an error, which
// ends the reading the same way), so the file is not read again after that.
void TDecipheringReadAhead::QueueNextSlot() {
    if (endSeen_) {
        return;
    }
    const size_t index = (head_ + queued_) % SlotCount;
    unsigned char* bytes = bytes_.Slot(index);
    const size_t read = file_.Read(bytes, SlotSize);
    bytes_.Used(index, read);
    endSeen_ = read < SlotSize;
    TSlot& slot = slots_[index];
    slot.length = read - read % CipherBlockSize;
    if (slot.length > 0) {
        slot.ticket = worker_.Submit({bytes, slot.length});
        ++queued_;
    }
}

} // namespace engine
