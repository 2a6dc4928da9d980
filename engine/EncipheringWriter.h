#pragma once

#include "engine/CipherWorker.h"
#include "engine/WipedSlots.h"
#include "engine/WriteBack.h"
#include "platform/Files.h"

#include <array>
#include <cstddef>
#include <span>

class TBlowfish;

namespace engine {

// Writes an encrypted store: takes its records as plain bytes, gathers them in
// 256 KiB pieces and has each full piece enciphered on the cipher worker's
// thread while the next pieces fill. A piece is written to the file only when
// its slot is needed again, or by Flush, after its enciphering is done, so
// every file operation happens on the caller's thread, at points fixed by the
// sizes appended alone. Each 8-byte block is enciphered on its own, so a
// record enciphered in a piece gives the same bytes as enciphered alone.
class TEncipheringWriter {
public:
    static constexpr size_t PieceSize = 256 << 10;
    // Enough pieces in flight that the caller rarely waits for the worker.
    static constexpr size_t SlotCount = 6;

    // `cipher` must outlive the writer.
    TEncipheringWriter(platform::TFile& file, const TBlowfish& cipher);
    TEncipheringWriter(const TEncipheringWriter&) = delete;
    TEncipheringWriter& operator=(const TEncipheringWriter&) = delete;

    // Appends `blocks` (a multiple of the cipher's block, at most PieceSize),
    // to be enciphered. False on a short write of the piece that was due.
    bool AppendEnciphered(std::span<const unsigned char> blocks);
    // Appends `bytes` (at most PieceSize) as they are. Nothing appended after
    // them is enciphered in the same piece.
    bool AppendPlain(std::span<const unsigned char> bytes);
    // Writes out every piece, oldest first. False on a short write.
    bool Flush();

private:
    // A piece in the making: its bytes, of which an enciphered front and a
    // plain tail, and the worker's ticket for the front once handed over.
    struct TSlot {
        size_t size = 0;
        size_t enciphered = 0;
        TCipherWorker::TTicket ticket = 0;
    };

    bool Append(std::span<const unsigned char> bytes, bool encipher);
    // Hands the current piece's front to the worker, then moves to the next
    // slot, writing out the piece it still holds.
    bool NextSlot();
    void HandOver(size_t index);
    bool WriteOut(size_t index);

    platform::TFile& file_;
    TWriteBackPacer writeBack_;
    std::array<TSlot, SlotCount> slots_;
    size_t current_ = 0;
    TWipedSlots memory_{SlotCount, PieceSize};
    // Declared after the memory, so that it dies first: a writer destroyed
    // with jobs queued (a cancel, a failure) is wiped only once the worker
    // can no longer touch it.
    TCipherWorker worker_;
};

} // namespace engine
