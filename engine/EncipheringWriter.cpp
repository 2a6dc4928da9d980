#include "engine/EncipheringWriter.h"

#include "engine/Store.h"

#include <cassert>
#include <cstring>

namespace engine {

TEncipheringWriter::TEncipheringWriter(platform::TFile& file, const TBlowfish& cipher)
    : file_(file), writeBack_(file), worker_(cipher, TCipherWorker::TDirection::Encipher) {}

bool TEncipheringWriter::AppendEnciphered(std::span<const unsigned char> blocks) {
    assert(blocks.size() % CipherBlockSize == 0);
    return Append(blocks, true);
}

bool TEncipheringWriter::AppendPlain(std::span<const unsigned char> bytes) {
    return Append(bytes, false);
}

bool TEncipheringWriter::Flush() {
    HandOver(current_);
    for (size_t step = 1; step <= SlotCount; ++step) {
        if (!WriteOut((current_ + step) % SlotCount)) {
            return false;
        }
    }
    return true;
}

// Enciphered bytes go only where the piece has no plain tail yet: the worker
// takes one run from the piece's start.
bool TEncipheringWriter::Append(std::span<const unsigned char> bytes, bool encipher) {
    assert(bytes.size() <= PieceSize);
    const TSlot& filling = slots_[current_];
    const bool fits = filling.size + bytes.size() <= PieceSize &&
                      (!encipher || filling.enciphered == filling.size);
    if (!fits && !NextSlot()) {
        return false;
    }
    TSlot& slot = slots_[current_];
    std::memcpy(memory_.Slot(current_) + slot.size, bytes.data(), bytes.size());
    slot.size += bytes.size();
    memory_.Used(current_, slot.size);
    if (encipher) {
        slot.enciphered = slot.size;
    }
    return true;
}

bool TEncipheringWriter::NextSlot() {
    HandOver(current_);
    current_ = (current_ + 1) % SlotCount;
    return WriteOut(current_);
}

// Called once per piece, when it takes no more bytes.
void TEncipheringWriter::HandOver(size_t index) {
    TSlot& slot = slots_[index];
    if (slot.enciphered > 0) {
        slot.ticket = worker_.Submit({memory_.Slot(index), slot.enciphered});
    }
}

// A slot is empty again once written; an empty slot writes nothing.
bool TEncipheringWriter::WriteOut(size_t index) {
    TSlot& slot = slots_[index];
    if (slot.size == 0) {
        return true;
    }
    if (slot.ticket != 0) {
        worker_.WaitFor(slot.ticket);
    }
    if (!file_.WriteExact(memory_.Slot(index), slot.size)) {
        return false;
    }
    writeBack_.Written(slot.size);
    slot = {};
    return true;
}

} // namespace engine
