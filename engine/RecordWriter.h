#pragma once

#include "engine/WorkingBuffer.h"
#include "platform/Files.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TBlowfish;

namespace engine {

// Receives the plain bytes of every record as it is written, in file order
// (the password record before it is enciphered), for a running checksum.
using TWrittenBytesSink = std::function<void(std::span<const unsigned char>)>;

// Writes the records of a definition file, each composed in the zeroed working
// buffer and written with one exact-size write. Every method returns false on
// a short write.
class TRecordWriter {
public:
    TRecordWriter(platform::TFile& file, TWorkingBuffer& buffer, TWrittenBytesSink sink = {});

    // A name or directory record: 256 bytes.
    bool WriteTextRecord(std::string_view text);
    bool WriteCount(int32_t count);
    // The password (at most 15 bytes fit) enciphered under `cipher`: 16 bytes.
    bool WritePasswordRecord(std::string_view password, const TBlowfish& cipher);

private:
    // Hands the first `size` bytes of the buffer to the sink.
    void ReportWritten(size_t size) const;
    bool Write(size_t size);

    platform::TFile& file_;
    TWorkingBuffer& buffer_;
    TWrittenBytesSink sink_;
};

// The records every definition file begins with: name, directory count,
// directories, password.
bool WriteDefinitionRecords(TRecordWriter& writer, std::string_view name,
                            const std::vector<std::string>& directories, std::string_view password,
                            const TBlowfish& cipher);

} // namespace engine
