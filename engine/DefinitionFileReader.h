#pragma once

#include "engine/DecipheringReadAhead.h"
#include "engine/ReadAhead.h"
#include "engine/WorkingBuffer.h"
#include "platform/Files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TBlowfish;

namespace engine {

// Reads the records of a definition file in their order, from the file's
// start, each copied whole into the working buffer from the file read ahead in
// 256 KiB pieces; a record the file cannot fill whole fails, as a short read
// would. The store's records are read ahead deciphered (see BeginStore). The
// sink sees the plain bytes of every record read, the count and checksum that
// end a store excepted. The file stays the caller's.
class TDefinitionFileReader {
public:
    explicit TDefinitionFileReader(platform::TFile& file, TPlainBytesSink sink = {})
        : file_(file), sink_(std::move(sink)) {}

    // The name record, or one directory record.
    std::optional<std::string> ReadTextRecord();
    std::optional<int32_t> ReadCount();
    // `count` directory records (none when count is 0 or less), appended to
    // `directories` as they are read; false at the first short one.
    bool ReadDirectoryRecords(int32_t count, std::vector<std::string>& directories);
    // The same, the records read past.
    bool SkipDirectoryRecords(int32_t count);
    // Reads the password record into the buffer, still enciphered.
    bool ReadPasswordRecord();
    // What follows the name record: the count, the directory records read
    // past, and the password record as ReadPasswordRecord reads it.
    bool ReadRecordsAfterName();
    // The password of the record read last, deciphered under `cipher`; the
    // buffer is wiped afterwards.
    std::string DecipherPassword(const TBlowfish& cipher);
    // True when nothing follows what has been read: the plain layout, once the
    // password record is read.
    bool AtEnd();

    // The records of the encrypted store (see Store.h).
    // Whether a store follows what has been read, without moving on.
    bool StoreFollows();
    // The file count at the end of the store, read without moving on.
    std::optional<int32_t> PeekFileCount();
    // Once the password record is read: from here on the store is read ahead
    // and deciphered under `cipher` on a thread of its own, block by block
    // from its first byte (the cipher works on each block alone). False when
    // the file cannot be set to the store's start.
    bool BeginStore(const TBlowfish& cipher);
    // The next entry header's text.
    std::optional<std::string> ReadEntryHeaderText();
    // The next `size` bytes of file data; `size` is a multiple of the
    // cipher's block.
    bool ReadDataChunk(size_t size);
    // The first `count` bytes of the chunk read last, handed to the sink;
    // valid until the next read. A chunk read past is not summed.
    std::span<const unsigned char> TakeDataChunk(size_t count);
    // The file count and the checksum that end the store, read plain where
    // the records read so far end.
    std::optional<std::pair<int32_t, int32_t>> ReadStoreEnd();

private:
    // Reads the next `size` bytes into the zeroed buffer.
    bool ReadRecord(size_t size);
    // The same without zeroing the buffer first.
    bool ReadIntoBuffer(size_t size);
    // A record that holds a length-prefixed text, handed to the sink.
    std::optional<std::string> ReadShortStringRecord(size_t size);
    // A number read at the file's own position, past the read-ahead.
    std::optional<int32_t> ReadNumberDirectly();
    // Hands the first `size` bytes of the buffer to the sink.
    void ReportRead(size_t size) const;
    std::optional<int32_t> ReadUncoveredNumber();

    platform::TFile& file_;
    TWipedSlots readAheadMemory_{1, TReadAhead::PieceSize};
    TReadAhead input_{file_, readAheadMemory_};
    // The store, once begun; every record is read from it from then on.
    std::optional<TDecipheringReadAhead> store_;
    // Where the records read so far end in the file.
    int64_t position_ = 0;
    TPlainBytesSink sink_;
    TWorkingBuffer buffer_;
};

// Opens a definition file for reading; when it cannot, shows the read error
// "Could not open the folder".
std::optional<platform::TFile> OpenDefinitionFile(std::string_view path);

} // namespace engine
