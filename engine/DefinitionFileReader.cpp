/*
 * Reads a definition file's records in layout order. ReadRecord and ReadIntoBuffer advance
 * position_ by each record's size and fill the working buffer from the plain read-ahead until
 * BeginStore, and from the deciphering one after it. Both read-aheads fetch bytes beyond the last
 * record taken, so BeginStore and ReadStoreEnd seek the file back to position_. PeekFileCount and
 * ReadStoreEnd read their numbers from the file itself, past both read-aheads. The sink sees each
 * record only once it has been read whole.
 */
#include "engine/DefinitionFileReader.h"

#include "cipher/Blowfish.h"
#include "engine/DefinitionFile.h"
#include "engine/EngineMessages.h"
#include "engine/Store.h"

namespace engine {

bool TDefinitionFileReader::ReadRecord(size_t size) {
    buffer_.Zero();
    return ReadIntoBuffer(size);
}

bool TDefinitionFileReader::ReadIntoBuffer(size_t size) {
    // This counts every record taken from either read-ahead. After the name, the count and c
    // directory records it is 260 + 256c, and after the password record it is 276 + 256c, the
    // store's first byte.
    position_ += static_cast<int64_t>(size);
    return store_ ? store_->ReadExact(buffer_.Data(), size)
                  : input_.ReadExact(buffer_.Data(), size);
}

void TDefinitionFileReader::ReportRead(size_t size) const {
    if (sink_) {
        sink_(buffer_.First(size));
    }
}

std::optional<std::string> TDefinitionFileReader::ReadShortStringRecord(size_t size) {
    if (!ReadRecord(size)) {
        return std::nullopt;
    }
    ReportRead(size);
    return buffer_.ShortString(size);
}

std::optional<std::string> TDefinitionFileReader::ReadTextRecord() {
    return ReadShortStringRecord(TextRecordSize);
}

std::optional<int32_t> TDefinitionFileReader::ReadCount() {
    // A count goes to the sink only when all four of its bytes were read.
    const std::optional<int32_t> count = ReadUncoveredNumber();
    if (count) {
        ReportRead(CountSize);
    }
    return count;
}

bool TDefinitionFileReader::ReadDirectoryRecords(int32_t count,
                                                 std::vector<std::string>& directories) {
    for (int32_t i = 0; i < count; ++i) {
        std::optional<std::string> directory = ReadTextRecord();
        if (!directory) {
            return false;
        }
        directories.push_back(std::move(*directory));
    }
    return true;
}

bool TDefinitionFileReader::SkipDirectoryRecords(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadTextRecord()) {
            return false;
        }
    }
    return true;
}

bool TDefinitionFileReader::ReadPasswordRecord() {
    return ReadRecord(PasswordRecordSize);
}

bool TDefinitionFileReader::ReadRecordsAfterName() {
    const std::optional<int32_t> count = ReadCount();
    // This stops at the first record that fails. On success the buffer holds the password record,
    // still enciphered, for DecipherPassword.
    return count && SkipDirectoryRecords(*count) && ReadPasswordRecord();
}

std::string TDefinitionFileReader::DecipherPassword(const TBlowfish& cipher) {
    // PasswordRecordLastWord is 16 / 4 - 1 = 3, so words 0 to 3 are deciphered in place: the
    // record's two 8-byte blocks.
    cipher.DecryptBuffer(buffer_.Data(), PasswordRecordLastWord);
    ReportRead(PasswordRecordSize);
    std::string password = buffer_.ShortString(PasswordRecordSize);
    // The sink has already seen the plain record, and zeroing keeps the password out of the shared
    // buffer.
    buffer_.Zero();
    return password;
}

bool TDefinitionFileReader::AtEnd() {
    return input_.AtEnd();
}

bool TDefinitionFileReader::StoreFollows() {
    // A plain file ends with the password record, so any further byte can only be the store's
    // start.
    return !AtEnd();
}

// The file's own position is put back afterwards, so the read-ahead goes on
// where it was.
std::optional<int32_t> TDefinitionFileReader::PeekFileCount() {
    const std::optional<int64_t> position = file_.Position();
    // The store ends with the count and then the checksum, four bytes each, so the count begins 2
    // × 4 = 8 bytes before the end.
    if (!position || !file_.Seek(-2 * static_cast<int64_t>(CountSize), platform::soEnd)) {
        return std::nullopt;
    }
    const std::optional<int32_t> count = ReadNumberDirectly();
    if (!file_.Seek(*position, platform::soBeginning)) {
        return std::nullopt;
    }
    return count;
}

// The plain read-ahead has already buffered bytes past the password record:
// the store's read-ahead starts again at the store's first byte.
bool TDefinitionFileReader::BeginStore(const TBlowfish& cipher) {
    // position_ is the store's first byte, 276 + 256c. The file's own position may lie further on,
    // where the plain read-ahead stopped.
    if (!file_.Seek(position_, platform::soBeginning)) {
        return false;
    }
    store_.emplace(file_, cipher);
    return true;
}

std::optional<std::string> TDefinitionFileReader::ReadEntryHeaderText() {
    return ReadShortStringRecord(EntryHeaderSize);
}

// A chunk fills the buffer's front whole or fails, and only its own bytes are
// taken: zeroing the buffer first would cost as much as the copy, per chunk.
bool TDefinitionFileReader::ReadDataChunk(size_t size) {
    return ReadIntoBuffer(size);
}

std::span<const unsigned char> TDefinitionFileReader::TakeDataChunk(size_t count) {
    ReportRead(count);
    return buffer_.First(count);
}

// Read past the read-ahead, which took the bytes there for enciphered blocks.
std::optional<std::pair<int32_t, int32_t>> TDefinitionFileReader::ReadStoreEnd() {
    // position_ includes every store record taken, so this seek lands just past the last entry's
    // data.
    if (!file_.Seek(position_, platform::soBeginning)) {
        return std::nullopt;
    }
    const std::optional<int32_t> count = ReadNumberDirectly();
    const std::optional<int32_t> checksum = count ? ReadNumberDirectly() : std::nullopt;
    if (!checksum) {
        return std::nullopt;
    }
    return std::pair(*count, *checksum);
}

std::optional<int32_t> TDefinitionFileReader::ReadNumberDirectly() {
    buffer_.Zero();
    if (!file_.ReadExact(buffer_.Data(), CountSize)) {
        return std::nullopt;
    }
    return buffer_.Int32();
}

std::optional<int32_t> TDefinitionFileReader::ReadUncoveredNumber() {
    if (!ReadRecord(CountSize)) {
        return std::nullopt;
    }
    return buffer_.Int32();
}

std::optional<platform::TFile> OpenDefinitionFile(std::string_view path) {
    std::optional<platform::TFile> file = platform::TFile::OpenRead(path);
    if (!file) {
        // The error is shown here, so callers need only check for an empty result.
        ShowReadError(CouldNotOpenFolder);
    }
    return file;
}

} // namespace engine
