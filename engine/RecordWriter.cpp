/*
 * Composes each record in the shared working buffer after zeroing it and hands its plain bytes to
 * the sink before writing. Records before the store go straight to the file; store records go
 * through the enciphering writer that BeginStore makes. BeginStore must come before
 * WriteEntryHeader, WriteDataChunk and WriteStoreEnd, which reach the store through the optional.
 */
#include "engine/RecordWriter.h"

#include "cipher/Blowfish.h"
#include "engine/DefinitionFile.h"
#include "engine/Store.h"

#include <utility>

namespace engine {

TRecordWriter::TRecordWriter(platform::TFile& file, TWorkingBuffer& buffer, TPlainBytesSink sink)
    : file_(file), buffer_(buffer), sink_(std::move(sink)) {}

bool TRecordWriter::WriteTextRecord(std::string_view text) {
    buffer_.Zero();
    buffer_.PutShortString(text, TextRecordSize);
    ReportWritten(TextRecordSize);
    return Write(TextRecordSize);
}

bool TRecordWriter::WriteCount(int32_t count) {
    buffer_.Zero();
    buffer_.PutInt32(count);
    ReportWritten(CountSize);
    return Write(CountSize);
}

bool TRecordWriter::WritePasswordRecord(std::string_view password, const TBlowfish& cipher) {
    buffer_.Zero();
    buffer_.PutShortString(password, PasswordRecordSize);
    // The sink is given the plain password before the buffer is enciphered in place.
    ReportWritten(PasswordRecordSize);
    cipher.EncryptBuffer(buffer_.Data(), PasswordRecordLastWord);
    const bool written = Write(PasswordRecordSize);
    // Zeroed again whether or not the write succeeded, so the password record does not remain in
    // the buffer.
    buffer_.Zero();
    return written;
}

void TRecordWriter::BeginStore(const TBlowfish& cipher) {
    store_.emplace(file_, cipher);
}

bool TRecordWriter::WriteEntryHeader(std::string_view text) {
    buffer_.Zero();
    // 256 bytes hold the length byte and up to 255 bytes of text; the rest of the 304 stays zero
    // from Zero.
    buffer_.PutShortString(text, LongestHeaderText + 1);
    return WriteDataChunk(EntryHeaderSize);
}

bool TRecordWriter::WriteDataChunk(size_t size) {
    ReportWritten(size);
    return store_->AppendEnciphered(buffer_.First(size));
}

bool TRecordWriter::WriteStoreEnd(int32_t fileCount, int32_t checksum) {
    // The file count goes before the checksum; the && chain skips the rest after the first
    // failure, and Flush writes the last gathered piece.
    return QueueUncoveredNumber(fileCount) && QueueUncoveredNumber(checksum) && store_->Flush();
}

bool TRecordWriter::QueueUncoveredNumber(int32_t number) {
    buffer_.Zero();
    buffer_.PutInt32(number);
    return store_->AppendPlain(buffer_.First(CountSize));
}

void TRecordWriter::ReportWritten(size_t size) const {
    if (sink_) {
        sink_(buffer_.First(size));
    }
}

bool TRecordWriter::Write(size_t size) {
    return file_.WriteExact(buffer_.Data(), size);
}

bool WriteDefinitionRecords(TRecordWriter& writer, std::string_view name,
                            const std::vector<std::string>& directories, std::string_view password,
                            const TBlowfish& cipher) {
    // The directory count is written as a signed 32-bit number, and the first failed write ends
    // the sequence.
    if (!writer.WriteTextRecord(name) ||
        !writer.WriteCount(static_cast<int32_t>(directories.size()))) {
        return false;
    }
    for (const std::string& directory : directories) {
        if (!writer.WriteTextRecord(directory)) {
            return false;
        }
    }
    return writer.WritePasswordRecord(password, cipher);
}

} // namespace engine
