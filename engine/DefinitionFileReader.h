#pragma once

#include "engine/WorkingBuffer.h"
#include "platform/Files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TBlowfish;

namespace engine {

// Reads the records of a definition file in their order, each with one
// exact-size read through the working buffer; a read that gets fewer bytes
// fails. The file stays the caller's.
class TDefinitionFileReader {
public:
    explicit TDefinitionFileReader(platform::TFile& file) : file_(file) {}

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

private:
    bool ReadRecord(size_t size);

    platform::TFile& file_;
    TWorkingBuffer buffer_;
};

// Opens a definition file for reading; when it cannot, shows the read error
// "Could not open the folder".
std::optional<platform::TFile> OpenDefinitionFile(std::string_view path);

} // namespace engine
