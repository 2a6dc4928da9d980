// The store's deciphering read-ahead: what it hands out must be, byte for
// byte, the file deciphered block by block from where it starts, however the
// requests fall on its slots.
#include "engine/DecipheringReadAhead.h"

#include "TemporaryPrefix.h"
#include "cipher/Blowfish.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::TDecipheringReadAhead;
constexpr size_t Slot = TDecipheringReadAhead::SlotSize;
constexpr size_t Ring = TDecipheringReadAhead::SlotCount * Slot;
// Where the store of a folder with one directory starts: not on a block.
constexpr size_t StoreStart = 256 + 4 + 256 + 16;

// Bytes that stand for enciphered ones. They repeat only every 2 MiB, so a
// piece handed out from the wrong place shows.
std::string StoreLikeBytes(size_t count, uint32_t seed) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>((static_cast<uint32_t>(i) + seed) * 2654435761u >> 13);
    }
    return bytes;
}

using DecipheringReadAheadTest = TemporaryPrefixTest;

// Requests of a header, a whole chunk and a last short chunk, in turn, so that
// slot boundaries fall inside each kind; stores long enough to go round the
// slots more than once, and stores that end on a slot, mid-block or before a
// whole block.
TEST_F(DecipheringReadAheadTest, HandsOutTheFileDecipheredFromItsStart) {
    const TBlowfish cipher("read-ahead key");
    const std::vector<size_t> requests{304, 8192, 24};
    const struct {
        const char* what;
        size_t storeSize;
    } cases[] = {
        {"round the slots twice", 2 * Ring + 3 * Slot + 304},
        {"ending on the last slot", Ring},
        {"ending on a slot after going round", Ring + Slot},
        {"ending mid-block", 2 * Slot + 8 * 40 + 5},
        {"shorter than a block", 5},
        {"empty", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string store = StoreLikeBytes(c.storeSize, static_cast<uint32_t>(c.storeSize));
        WriteHostFile(OnDrive('C', "store.bin"), StoreLikeBytes(StoreStart, 1) + store);
        std::string expected = store.substr(0, c.storeSize / 8 * 8);
        if (!expected.empty()) {
            cipher.DecryptBuffer(expected.data(), static_cast<unsigned>(expected.size() / 4 - 1));
        }
        std::optional<platform::TFile> file = platform::TFile::OpenRead("C:\\store.bin");
        ASSERT_TRUE(file && file->Seek(StoreStart, platform::soBeginning));

        TDecipheringReadAhead readAhead(*file, cipher);
        std::string handedOut;
        for (size_t i = 0; handedOut.size() + requests[i] <= expected.size();
             i = (i + 1) % requests.size()) {
            std::string part(requests[i], '\0');
            ASSERT_TRUE(readAhead.ReadExact(part.data(), part.size())) << handedOut.size();
            handedOut += part;
        }
        std::string rest(expected.size() - handedOut.size(), '\0');
        ASSERT_TRUE(readAhead.ReadExact(rest.data(), rest.size()));
        handedOut += rest;
        EXPECT_TRUE(handedOut == expected) << "the bytes handed out differ";
        char past[8];
        EXPECT_FALSE(readAhead.ReadExact(past, sizeof past));
    }
}

// A pass that ends early destroys the read-ahead with slots still queued on
// the worker; the sanitizer build reports a use after free if the slots die
// first.
TEST_F(DecipheringReadAheadTest, DestroyedWithSlotsQueued) {
    const TBlowfish cipher("read-ahead key");
    WriteHostFile(OnDrive('C', "store.bin"), StoreLikeBytes(2 * Ring, 2));
    std::optional<platform::TFile> file = platform::TFile::OpenRead("C:\\store.bin");
    ASSERT_TRUE(file);
    for (int i = 0; i < 20; ++i) {
        TDecipheringReadAhead readAhead(*file, cipher);
        char header[304];
        ASSERT_TRUE(readAhead.ReadExact(header, sizeof header));
        ASSERT_TRUE(file->Seek(0, platform::soBeginning));
    }
}

} // namespace
