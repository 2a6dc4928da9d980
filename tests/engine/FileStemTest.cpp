// Drawing the stems that tie a folder's definition files together.
#include "EngineTest.h"
#include "engine/StemNumber.h"

#include <set>

namespace {

class FileStemTest : public EngineTest {
protected:
    // The stem draws give these numbers, one after the other.
    void DrawInTurn(std::vector<int> numbers) {
        draws_ = std::move(numbers);
        // Pops numbers from the front in order, so a test must supply at least as many numbers as
        // the engine will draw.
        engine::SetStemNumberSource([this] {
            const int next = draws_.front();
            draws_.erase(draws_.begin());
            return next;
        });
    }

    std::vector<int> draws_;
};

TEST_F(FileStemTest, AStemIsInUseWhileAFixedDriveHasItsFile) {
    // C and D are fixed drives and E is removable, so E's file leaves 100007 free, while a
    // directory bearing the file's name on D still marks 100008 as in use.
    PutDefinitionFile('C', "100005", "");
    PutDefinitionFile('D', "100006", "");
    PutDefinitionFile('E', "100007", "");
    std::filesystem::create_directories(DefinitionHostPath('D', "100008"));
    const struct {
        const char* stem;
        bool inUse;
    } cases[] = {
        {"100005", true}, {"100006", true}, {"100007", false}, {"100008", true}, {"100009", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        EXPECT_EQ(TFolder::FileStemInUse(c.stem), c.inUse);
    }
}

TEST_F(FileStemTest, NewFileStemDrawsAgainUntilTheStemIsFree) {
    PutDefinitionFile('C', "100005", "");
    PutDefinitionFile('D', "165534", "");
    // A stem is 100000 plus the draw: 5 and 65534 hit the files on C and D, 5 is taken again, and
    // 0 gives the free 100000. An empty draws_ afterwards shows drawing stopped at the first free
    // stem.
    DrawInTurn({5, 65534, 5, 0});

    EXPECT_EQ(TFolder::NewFileStem(), "100000");
    EXPECT_TRUE(draws_.empty());
}

TEST_F(FileStemTest, DrawnStemsAreSixDigitsWithinTheRange) {
    std::set<std::string> stems;
    for (int i = 0; i < 500; ++i) {
        const std::string stem = TFolder::NewFileStem();
        ASSERT_EQ(stem.size(), 6u);
        ASSERT_GE(stem, "100000");
        ASSERT_LE(stem, "165534");
        stems.insert(stem);
    }
    // More than 400 distinct stems out of 500 draws shows the default source spreads its draws
    // across the range.
    EXPECT_GT(stems.size(), 400u) << "draws are spread over the range";
}

TEST_F(FileStemTest, SaveDrawsAStemForAFolderWithoutOne) {
    PutDefinitionFile('D', "100003", "");
    // Draw 3 hits D's file, so Save must draw again and takes 4.
    DrawInTurn({3, 4});
    const std::unique_ptr<TFolder> folder = PlainFolder("Work", "", {"C:\\A"});

    folder->Save();

    EXPECT_EQ(folder->FileStem, "100004");
    EXPECT_EQ(DefinitionFileOn('C', "100004"), DefinitionBytes("Work", {"C:\\A"}, "secret"));
}

} // namespace
