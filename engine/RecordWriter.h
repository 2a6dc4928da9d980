#pragma once

#include "engine/EncipheringWriter.h"
#include "engine/WorkingBuffer.h"
#include "platform/Files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TBlowfish;

namespace engine {

// Writes the records of a definition file, each composed in the zeroed working
// buffer; the sink sees the plain bytes of each. The records before the store
// are written one exact-size write each. The records of the store are handed
// plain to an enciphering writer (EncipheringWriter.h), which enciphers them
// on the cipher worker's thread and writes them in 256 KiB pieces, the last
// when the store ends. Every method returns false on a short write (of the
// store: of the piece that was due).
class TRecordWriter {
public:
    TRecordWriter(platform::TFile& file, TWorkingBuffer& buffer, TPlainBytesSink sink = {});

    // A name or directory record: 256 bytes.
    bool WriteTextRecord(std::string_view text);
    bool WriteCount(int32_t count);
    // The password (at most 15 bytes fit) enciphered under `cipher`: 16 bytes.
    bool WritePasswordRecord(std::string_view password, const TBlowfish& cipher);

    // The records of the encrypted store (see Store.h), enciphered under
    // `cipher`, which must outlive the writer. Only the bytes written are
    // enciphered; the working buffer keeps them plain.
    void BeginStore(const TBlowfish& cipher);
    // An entry header: the header text (at most 255 bytes) in 304 bytes.
    bool WriteEntryHeader(std::string_view text);
    // The first `size` bytes of the buffer, which the caller has filled with
    // file data and zero padding; `size` is a multiple of the cipher's block.
    bool WriteDataChunk(size_t size);
    // The file count and the checksum that end a store, not enciphered; the
    // sink does not see them, as the checksum does not cover them.
    bool WriteStoreEnd(int32_t fileCount, int32_t checksum);

private:
    // Hands the first `size` bytes of the buffer to the sink.
    void ReportWritten(size_t size) const;
    bool Write(size_t size);
    bool QueueUncoveredNumber(int32_t number);

    platform::TFile& file_;
    TWorkingBuffer& buffer_;
    TPlainBytesSink sink_;
    // Made by BeginStore: only a store starts the cipher worker.
    std::optional<TEncipheringWriter> store_;
};

// The records every definition file begins with: name, directory count,
// directories, password.
bool WriteDefinitionRecords(TRecordWriter& writer, std::string_view name,
                            const std::vector<std::string>& directories, std::string_view password,
                            const TBlowfish& cipher);

} // namespace engine
