#pragma once

#include "engine/WriteBack.h"
#include "platform/Files.h"

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

// Gathers the bytes written to a file in an output buffer and writes them in
// 64 KiB pieces: one system call for several 8192-byte chunks. The write-back
// of the file, and that of its drive, where many files are written one after
// the other, are started every few MiB (see WriteBack.h). Nothing reaches the
// file until a piece is full or Flush is called.
class TGatheredWriter {
public:
    static constexpr size_t PieceSize = 64 << 10;

    TGatheredWriter(platform::TFile& file, TWriteBackPacer& driveWriteBack)
        : file_(file), writeBack_(file), driveWriteBack_(driveWriteBack) {}

    // Appends `bytes` (at most PieceSize), writing the gathered piece out
    // first when they would not fit. False on a short write of that piece.
    bool Append(std::span<const unsigned char> bytes);
    // Writes out what is gathered. False on a short write.
    bool Flush();

private:
    platform::TFile& file_;
    TWriteBackPacer writeBack_;
    TWriteBackPacer& driveWriteBack_;
    // Allocated with the first append.
    std::vector<unsigned char> piece_;
};

} // namespace engine
