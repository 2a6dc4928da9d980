#pragma once

#include "engine/WipedSlots.h"
#include "engine/WriteBack.h"
#include "platform/Files.h"

#include <cstddef>
#include <span>

namespace engine {

// Gathers the bytes written to a file and writes them in 256 KiB pieces: one
// system call for several 8192-byte chunks. The write-back of the file, and
// that of its drive, where many files are written one after the other, are
// started every few MiB (see WriteBack.h). Nothing reaches the file until a
// piece is full or Flush is called. The pieces are gathered in memory the
// caller owns (one slot of PieceSize), which a pass uses for all the files it
// writes and which is wiped when it dies.
class TGatheredWriter {
public:
    static constexpr size_t PieceSize = 256 << 10;

    TGatheredWriter(platform::TFile& file, TWriteBackPacer& driveWriteBack, TWipedSlots& memory)
        : file_(file), writeBack_(file), driveWriteBack_(driveWriteBack), memory_(memory) {}

    // Appends `bytes` (at most PieceSize), writing the gathered piece out
    // first when they would not fit. False on a short write of that piece.
    bool Append(std::span<const unsigned char> bytes);
    // Writes out what is gathered. False on a short write.
    bool Flush();

private:
    platform::TFile& file_;
    TWriteBackPacer writeBack_;
    TWriteBackPacer& driveWriteBack_;
    TWipedSlots& memory_;
    size_t gathered_ = 0;
};

} // namespace engine
