/*
 * Tests how each drive letter gets its type, host root and free space from a drive map file
 * written into the temporary prefix. Each test writes the map with WriteDriveMap and then asks
 * through the platform functions, so the tests rely on an edited map being read again unless a
 * TDriveMapHold is alive. The first test covers the map's syntax: comment lines, spaces, letter
 * case, a section header, commas inside paths, missing or non-directory roots and unknown type
 * words.
 */
#include "platform/Drives.h"

#include "TemporaryPrefix.h"
#include "platform/DriveMap.h"
#include "platform/Paths.h"

#include <optional>

namespace fs = std::filesystem;

namespace {

class DrivesTest : public TemporaryPrefixTest {};

TEST_F(DrivesTest, TypesComeFromTheDriveMap) {
    // The trailing slash lets each map entry append a directory name directly.
    const std::string scratch = Scratch().string() + "/";
    // The directory "a,b" holds a comma, so the K entry checks that only the last comma separates
    // the path from the type.
    for (const char* directory : {"r", "s", "t", "u", "v", "x", "y", "a,b", "other"}) {
        fs::create_directories(scratch + directory);
    }
    WriteHostFile(scratch + "plainfile", "not a directory");
    // Worked expectations: F points at a missing path, G at a plain file and W at a relative path,
    // so all three have no root directory. U's "floppy" and V's missing type both give unknown.
    // The spaced, lowercase "y" line with "Fixed" still makes Y fixed. X comes after the [Other]
    // header and is not taken as a drive. The C line with "removable" leaves C fixed.
    WriteDriveMap("; a comment\n"
                  "F=" +
                  scratch +
                  "missing,fixed\n"
                  "G=" +
                  scratch +
                  "plainfile,fixed\n"
                  "R=" +
                  scratch +
                  "r,remote\n"
                  "S=" +
                  scratch +
                  "s,cdrom\n"
                  "T=" +
                  scratch +
                  "t,ramdisk\n"
                  "U=" +
                  scratch +
                  "u,floppy\n"
                  "V=" +
                  scratch +
                  "v\n"
                  "W=relative,fixed\n"
                  "  y = " +
                  scratch +
                  "y/ , Fixed \n"
                  "K=" +
                  scratch +
                  "a,b,fixed\n"
                  "C=" +
                  scratch +
                  "other,removable\n"
                  "[Other]\n"
                  "X=" +
                  scratch + "x,fixed\n");

    // The cases also cover lowercase 'c', which is treated like 'C', as well as the never-mapped
    // 'Q' and the non-letter '1', which both have no root directory.
    const struct {
        char letter;
        unsigned type;
    } cases[] = {
        {'C', platform::DRIVE_FIXED},       {'c', platform::DRIVE_FIXED},
        {'D', platform::DRIVE_FIXED},       {'E', platform::DRIVE_REMOVABLE},
        {'F', platform::DRIVE_NO_ROOT_DIR}, {'G', platform::DRIVE_NO_ROOT_DIR},
        {'R', platform::DRIVE_REMOTE},      {'S', platform::DRIVE_CDROM},
        {'T', platform::DRIVE_RAMDISK},     {'U', platform::DRIVE_UNKNOWN},
        {'V', platform::DRIVE_UNKNOWN},     {'W', platform::DRIVE_NO_ROOT_DIR},
        {'Y', platform::DRIVE_FIXED},       {'K', platform::DRIVE_FIXED},
        {'X', platform::DRIVE_NO_ROOT_DIR}, {'Q', platform::DRIVE_NO_ROOT_DIR},
        {'1', platform::DRIVE_NO_ROOT_DIR},
    };
    // IsFixedDrive must agree with GetDriveType for every letter.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("drive ") + c.letter);
        EXPECT_EQ(platform::GetDriveType(c.letter), c.type);
        EXPECT_EQ(platform::IsFixedDrive(c.letter), c.type == platform::DRIVE_FIXED);
    }
    // K's root keeps its inner comma, and Y's root loses its surrounding spaces before "z" is
    // joined to it.
    EXPECT_EQ(platform::HostPath("K:\\"), scratch + "a,b");
    EXPECT_EQ(platform::HostPath("Y:\\z"), scratch + "y/z") << "trailing slash of the root dropped";
    EXPECT_EQ(platform::HostPath("C:\\"), OnDrive('C').string()) << "the first entry of C counts";
}

// The first query is made before G is mapped. The second must see the rewritten map with no
// explicit reload.
TEST_F(DrivesTest, AnEditedMapIsReadAgain) {
    fs::create_directories(Scratch() / "g");
    EXPECT_EQ(platform::GetDriveType('G'), platform::DRIVE_NO_ROOT_DIR);

    WriteDriveMap("G=" + (Scratch() / "g").string() + ",fixed\n");

    EXPECT_EQ(platform::GetDriveType('G'), platform::DRIVE_FIXED);
}

// A pass holds the map: an edit made meanwhile shows only once every hold
// has ended, and a change of prefix shows at once.
TEST_F(DrivesTest, AHeldMapStaysUntilTheLastHoldEnds) {
    fs::create_directories(Scratch() / "g");
    // Keeping the outer hold in an optional lets reset() end it partway through the test, before
    // its scope closes.
    std::optional<platform::TDriveMapHold> outer(std::in_place);
    EXPECT_EQ(platform::GetDriveType('G'), platform::DRIVE_NO_ROOT_DIR);
    {
        const platform::TDriveMapHold inner;
        WriteDriveMap("G=" + (Scratch() / "g").string() + ",fixed\n");
        // Still no root directory here, because the map was edited while two holds were alive.
        EXPECT_EQ(platform::GetDriveType('G'), platform::DRIVE_NO_ROOT_DIR);
    }
    EXPECT_EQ(platform::GetDriveType('G'), platform::DRIVE_NO_ROOT_DIR) << "one hold is left";
    // Once the last hold has ended, the next query reads the edited map.
    outer.reset();
    EXPECT_EQ(platform::GetDriveType('G'), platform::DRIVE_FIXED);

    // This hold stays alive across the prefix change below, yet the new prefix's map is used at
    // once.
    const platform::TDriveMapHold hold;
    const fs::path other = Scratch() / "other-prefix";
    fs::create_directories(other);
    // The other prefix's drives.ini maps only Q, so G, which was mapped under the first prefix,
    // has no root there.
    WriteHostFile(other / "drives.ini", "[Drives]\nQ=" + (Scratch() / "g").string() + ",cdrom\n");
    const TScopedVariable prefix("KOLVENA_PREFIX", other.string());
    EXPECT_EQ(platform::GetDriveType('Q'), platform::DRIVE_CDROM);
    EXPECT_EQ(platform::GetDriveType('G'), platform::DRIVE_NO_ROOT_DIR);
}

TEST_F(DrivesTest, FreeSpaceIsKnownOnlyForDrivesWithADirectory) {
    // F's root directory does not exist, so it gets no free space, and neither does the unmapped
    // Q.
    WriteDriveMap("F=" + (Scratch() / "missing").string() + ",fixed\n");

    // C's root exists, so a value is expected and it must be above zero.
    const std::optional<uint64_t> free = platform::GetDiskFreeSpace('C');
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
    EXPECT_EQ(platform::GetDiskFreeSpace('F'), std::nullopt);
    EXPECT_EQ(platform::GetDiskFreeSpace('Q'), std::nullopt);
}

} // namespace
