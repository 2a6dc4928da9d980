#pragma once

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

// Reads the records of a definition file in their order, each copied whole
// into the working buffer from the file read ahead in 64 KiB pieces; a record
// the file cannot fill whole fails, as a short read would. The sink sees the plain bytes of every
// record read, the count and checksum that end a store excepted. The file stays the caller's.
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
    // The next entry header, deciphered under `cipher`: its text.
    std::optional<std::string> ReadEntryHeaderText(const TBlowfish& cipher);
    // The next `size` bytes of file data, still enciphered; `size` is a
    // multiple of the cipher's block.
    bool ReadDataChunk(size_t size);
    // The chunk read last, deciphered under `cipher`: its first `count` bytes,
    // valid until the next read. Only the blocks that hold them are
    // deciphered; the cipher works on each block alone.
    std::span<const unsigned char> DecipherDataChunk(size_t count, const TBlowfish& cipher);
    // The file count and the checksum that end the store.
    std::optional<std::pair<int32_t, int32_t>> ReadStoreEnd();

private:
    bool ReadRecord(size_t size);
    // A number read at the file's own position, past the read-ahead.
    std::optional<int32_t> ReadNumberDirectly();
    // Hands the first `size` bytes of the buffer to the sink.
    void ReportRead(size_t size) const;
    std::optional<int32_t> ReadUncoveredNumber();

    platform::TFile& file_;
    TReadAhead input_{file_};
    TPlainBytesSink sink_;
    TWorkingBuffer buffer_;
};

// Opens a definition file for reading; when it cannot, shows the read error
// "Could not open the folder".
std::optional<platform::TFile> OpenDefinitionFile(std::string_view path);

} // namespace engine
