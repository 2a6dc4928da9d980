#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Receives the plain bytes of records as they pass through the working buffer
// (a password record before it is enciphered or after it is deciphered), in
// file order, for a running checksum.
using TPlainBytesSink = std::function<void(std::span<const unsigned char>)>;

// The 8192-byte buffer through which every record and data chunk of a
// definition file passes. Records are composed in it after it has been
// zeroed, so whatever a record does not fill is zero. It may hold a password,
// so it is wiped when destroyed.
class TWorkingBuffer {
public:
    static constexpr size_t Size = 8192;
    // The index of its last 32-bit word, as the cipher's buffer routines take it.
    static constexpr unsigned LastWord = Size / 4 - 1;

    TWorkingBuffer() { Zero(); }
    ~TWorkingBuffer() { Zero(); }
    TWorkingBuffer(const TWorkingBuffer&) = delete;
    TWorkingBuffer& operator=(const TWorkingBuffer&) = delete;

    void Zero();
    unsigned char* Data() { return bytes_.data(); }
    std::span<const unsigned char> First(size_t count) const { return {bytes_.data(), count}; }

    // A length-prefixed string at the start: the length byte, then the text cut
    // to recordSize - 1 bytes. The bytes behind it are left as they are.
    void PutShortString(std::string_view text, size_t recordSize);
    // The length-prefixed string at the start of a record of recordSize bytes;
    // a length byte larger than the record holds is cut to the record.
    std::string ShortString(size_t recordSize) const;

    // A signed 32-bit number, little-endian, at the start.
    void PutInt32(int32_t value);
    int32_t Int32() const;

private:
    std::array<unsigned char, Size> bytes_;
};

} // namespace engine
