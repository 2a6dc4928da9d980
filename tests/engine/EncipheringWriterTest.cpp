#include "engine/EncipheringWriter.h"

#include "TemporaryPrefix.h"
#include "cipher/Blowfish.h"
#include "platform/FileOperationHook.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::TEncipheringWriter;
using platform::TFileOperation;
using Bytes = std::vector<unsigned char>;

constexpr size_t Piece = TEncipheringWriter::PieceSize;
constexpr size_t Slots = TEncipheringWriter::SlotCount;
constexpr char StorePath[] = "C:\\STORE";

Bytes RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(generator());
    }
    return bytes;
}

class EncipheringWriterTest : public TemporaryPrefixTest {
protected:
    std::string StoreOnDisk() const { return ReadHostFile(OnDrive('C', "STORE")); }

    const TBlowfish cipher_{"writer key"};
};

// Records of many sizes, enciphered in pieces on the worker, must come out as
// each record enciphered alone, with the two plain numbers last, wherever the
// pieces begin and end: across several rounds of the slots, and with the
// numbers filling a piece exactly (a piece with an enciphered front and a
// plain tail) or opening one (a piece with no enciphered front).
TEST_F(EncipheringWriterTest, TheFileHoldsEachRecordEncipheredAloneThenThePlainEnd) {
    const std::vector<size_t> manyRecords = [] {
        std::vector<size_t> sizes;
        for (size_t i = 0; i < 3 * Slots * (Piece / 8192); ++i) {
            sizes.insert(sizes.end(), {304, 8192, 304, 16 + 8 * (i % 5)});
        }
        return sizes;
    }();
    const struct {
        const char* what;
        std::vector<size_t> records;
    } cases[] = {
        {"a store smaller than a piece", {304, 8, 304, 4096}},
        {"several rounds of the slots", manyRecords},
        {"the numbers end a piece", {8192, Piece - 8192 - 8}},
        {"the numbers end the second piece", {8192, Piece - 8192 - 8, 8, 8192, Piece - 8192 - 16}},
        {"the numbers open a piece", {8192, Piece - 8192}},
        {"no record", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes expected;
        {
            std::optional<platform::TFile> file = platform::TFile::Create(StorePath);
            ASSERT_TRUE(file);
            TEncipheringWriter writer(*file, cipher_);
            for (size_t i = 0; i < c.records.size(); ++i) {
                Bytes record = RandomBytes(c.records[i], static_cast<uint32_t>(i));
                ASSERT_TRUE(writer.AppendEnciphered(record));
                cipher_.EncryptBuffer(record.data(), static_cast<unsigned>(record.size() / 4 - 1));
                expected.insert(expected.end(), record.begin(), record.end());
            }
            for (const Bytes& number : {Bytes{1, 2, 3, 4}, Bytes{5, 6, 7, 8}}) {
                ASSERT_TRUE(writer.AppendPlain(number));
                expected.insert(expected.end(), number.begin(), number.end());
            }
            ASSERT_TRUE(writer.Flush());
        }
        EXPECT_TRUE(StoreOnDisk() == std::string(expected.begin(), expected.end()));
    }
}

// A piece is written when its slot comes round again: a short write of the
// third piece is reported by the append that needs its slot, and nothing
// after it reaches the file. The writer then dies with pieces still queued
// for the worker (the sanitizer build checks that none is touched after).
TEST_F(EncipheringWriterTest, AShortWriteIsReportedByTheAppendThatNeedsTheSlot) {
    constexpr size_t ChunksPerPiece = Piece / 8192;
    constexpr size_t FailingAppend = (2 + Slots) * ChunksPerPiece;
    std::optional<platform::TFile> file = platform::TFile::Create(StorePath);
    ASSERT_TRUE(file);
    platform::SetFileOperationHook(
        [writes = 0](TFileOperation operation, std::string_view) mutable {
            return operation != TFileOperation::Write || ++writes < 3;
        });
    {
        TEncipheringWriter writer(*file, cipher_);
        const Bytes chunk = RandomBytes(8192, 1);
        for (size_t append = 0; append < FailingAppend; ++append) {
            ASSERT_TRUE(writer.AppendEnciphered(chunk)) << "append " << append;
        }
        EXPECT_FALSE(writer.AppendEnciphered(chunk));
    }
    platform::SetFileOperationHook({});
    EXPECT_EQ(StoreOnDisk().size(), 2 * Piece);
}

} // namespace
