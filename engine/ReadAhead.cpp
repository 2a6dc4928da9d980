#include "engine/ReadAhead.h"

#include <algorithm>
#include <cstring>

namespace engine {

bool TReadAhead::ReadExact(void* destination, size_t count) {
    auto* bytes = static_cast<unsigned char*>(destination);
    while (count > 0) {
        if (next_ == end_) {
            Refill();
            if (next_ == end_) {
                return false;
            }
        }
        const size_t taken = std::min(count, end_ - next_);
        std::memcpy(bytes, memory_.Slot(0) + next_, taken);
        next_ += taken;
        bytes += taken;
        count -= taken;
    }
    return true;
}

bool TReadAhead::AtEnd() {
    if (next_ == end_) {
        Refill();
    }
    return next_ == end_;
}

// Called only once the buffer is used up; a request larger than a piece is
// served piece by piece. TFile::Read stops short only at the end of the file
// (or at an error, which ends the reading the same way), so the file is not
// read again after that.
void TReadAhead::Refill() {
    next_ = end_ = 0;
    if (endSeen_) {
        return;
    }
    end_ = file_.Read(memory_.Slot(0), PieceSize);
    memory_.Used(0, end_);
    endSeen_ = end_ < PieceSize;
}

} // namespace engine
