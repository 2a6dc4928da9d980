/*
 * Gathers appended bytes in slot 0 of the caller's wiped memory and writes them out one piece per
 * call, telling both the file's and the drive's write-back pacers how much went out.
 */
#include "engine/GatheredWriter.h"

#include <cstring>

namespace engine {

bool TGatheredWriter::Append(std::span<const unsigned char> bytes) {
    // With 253952 bytes (31 chunks of 8192) gathered, an 8192-byte append reaches 262144, which
    // still fits; the next one flushes first.
    if (gathered_ + bytes.size() > PieceSize && !Flush()) {
        return false;
    }
    std::memcpy(memory_.Slot(0) + gathered_, bytes.data(), bytes.size());
    gathered_ += bytes.size();
    memory_.Used(0, gathered_);
    return true;
}

bool TGatheredWriter::Flush() {
    if (gathered_ == 0) {
        return true;
    }
    // On a short write the gathered count is kept, so nothing is reported as written.
    if (!file_.WriteExact(memory_.Slot(0), gathered_)) {
        return false;
    }
    writeBack_.Written(gathered_);
    driveWriteBack_.Written(gathered_);
    gathered_ = 0;
    return true;
}

} // namespace engine
