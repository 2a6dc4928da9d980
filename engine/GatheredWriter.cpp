#include "engine/GatheredWriter.h"

namespace engine {

bool TGatheredWriter::Append(std::span<const unsigned char> bytes) {
    if (piece_.capacity() == 0) {
        piece_.reserve(PieceSize);
    }
    if (piece_.size() + bytes.size() > PieceSize && !Flush()) {
        return false;
    }
    piece_.insert(piece_.end(), bytes.begin(), bytes.end());
    return true;
}

bool TGatheredWriter::Flush() {
    if (piece_.empty()) {
        return true;
    }
    if (!file_.WriteExact(piece_.data(), piece_.size())) {
        return false;
    }
    writeBack_.Written(piece_.size());
    driveWriteBack_.Written(piece_.size());
    piece_.clear();
    return true;
}

} // namespace engine
