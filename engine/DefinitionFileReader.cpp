#include "engine/DefinitionFileReader.h"

#include "cipher/Blowfish.h"
#include "engine/DefinitionFile.h"
#include "engine/EngineMessages.h"

namespace engine {

bool TDefinitionFileReader::ReadRecord(size_t size) {
    buffer_.Zero();
    return file_.ReadExact(buffer_.Data(), size);
}

std::optional<std::string> TDefinitionFileReader::ReadTextRecord() {
    if (!ReadRecord(TextRecordSize)) {
        return std::nullopt;
    }
    return buffer_.ShortString(TextRecordSize);
}

std::optional<int32_t> TDefinitionFileReader::ReadCount() {
    if (!ReadRecord(CountSize)) {
        return std::nullopt;
    }
    return buffer_.Int32();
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
        if (!ReadRecord(TextRecordSize)) {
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
    return count && SkipDirectoryRecords(*count) && ReadPasswordRecord();
}

std::string TDefinitionFileReader::DecipherPassword(const TBlowfish& cipher) {
    cipher.DecryptBuffer(buffer_.Data(), PasswordRecordLastWord);
    std::string password = buffer_.ShortString(PasswordRecordSize);
    buffer_.Zero();
    return password;
}

bool TDefinitionFileReader::AtEnd() {
    unsigned char next;
    return file_.Read(&next, 1) == 0;
}

std::optional<platform::TFile> OpenDefinitionFile(std::string_view path) {
    std::optional<platform::TFile> file = platform::TFile::OpenRead(path);
    if (!file) {
        ShowReadError(CouldNotOpenFolder);
    }
    return file;
}

} // namespace engine
