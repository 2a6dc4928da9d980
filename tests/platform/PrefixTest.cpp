/*
 * Checks how platform::PrefixDirectory picks the prefix directory from KOLVENA_PREFIX, then
 * XDG_DATA_HOME, then HOME. It also checks how the drive map in that prefix is written on first
 * use and read again when the prefix changes. Each test runs inside the scratch directory of
 * TemporaryPrefixTest. Every variable is set through TScopedVariable, which restores the former
 * value when its scope ends, so a case leaves no variable behind for the next one.
 */
#include "platform/Prefix.h"

#include "TemporaryPrefix.h"
#include "platform/Drives.h"
#include "platform/Paths.h"

#include <optional>

namespace fs = std::filesystem;

namespace {

// The fixture's SetUp already points KOLVENA_PREFIX at a scratch prefix holding a drive map, and
// the first test overrides it case by case.
class PrefixTest : public TemporaryPrefixTest {};

// In the values, a leading '@' stands for the scratch directory.
struct TPrefixCase {
    const char* description;
    // With nullopt the variable is removed; any string, even an empty one, is set as given.
    std::optional<std::string> kolvenaPrefix;
    std::optional<std::string> dataHome;
    std::string expected;
};

TEST_F(PrefixTest, ComesFromTheFirstUsableVariableAndIsCreatedOwnerOnly) {
    // Only a leading '@' is replaced and nullopt passes through unchanged. For example, with
    // scratch /tmp/kolvena-test-abc123, "@/xdg" becomes /tmp/kolvena-test-abc123/xdg.
    const auto expand = [this](std::optional<std::string> value) {
        if (value && value->starts_with('@')) {
            value->replace(0, 1, Scratch().string());
        }
        return value;
    };
    // The expected order is a non-empty KOLVENA_PREFIX as given, then an absolute XDG_DATA_HOME
    // with "kolvena" appended, then HOME with ".local/share/kolvena" appended.
    const TPrefixCase cases[] = {
        {"explicit prefix wins", "@/explicit", "@/xdg", "@/explicit"},
        {"XDG data home next", std::nullopt, "@/xdg", "@/xdg/kolvena"},
        {"empty prefix counts as unset", "", "@/xdg", "@/xdg/kolvena"},
        {"relative XDG data home is ignored", std::nullopt, "relative/data",
         "@/home/.local/share/kolvena"},
        {"home directory last", std::nullopt, std::nullopt, "@/home/.local/share/kolvena"},
    };
    for (const TPrefixCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Each case removes what earlier cases created, so the 0700 check below sees a directory
        // made in this case and not one left over.
        for (const char* leftover : {"explicit", "xdg", "home"}) {
            fs::remove_all(Scratch() / leftover);
        }
        TScopedVariable prefix("KOLVENA_PREFIX", expand(c.kolvenaPrefix));
        TScopedVariable xdg("XDG_DATA_HOME", expand(c.dataHome));
        // HOME is pointed into the scratch directory in every case, so the fallback stays away
        // from the real home directory.
        TScopedVariable home("HOME", expand("@/home"));
        const std::string expected = *expand(c.expected);

        EXPECT_EQ(platform::PrefixDirectory(), expected);
        // HostMode keeps only the permission bits, so 0700 means owner-only. A missing directory
        // gives ~0u and fails here.
        EXPECT_EQ(HostMode(expected), 0700u);
    }
}

TEST_F(PrefixTest, FirstUseWritesTheDefaultDriveMap) {
    // The fresh prefix does not exist yet, so this first drive query has to create the directory,
    // drive_c and drives.ini.
    const fs::path fresh = Scratch() / "fresh";
    const fs::path home = Scratch() / "home";
    fs::create_directories(home);
    TScopedVariable prefix("KOLVENA_PREFIX", fresh.string());
    TScopedVariable homeVariable("HOME", home.string());

    EXPECT_EQ(platform::GetDriveType('C'), platform::DRIVE_FIXED);

    // The default map puts C in prefix/drive_c, H at HOME and Z at the host root as a remote
    // drive.
    EXPECT_EQ(ReadHostFile(fresh / "drives.ini"), "[Drives]\nC=" + fresh.string() +
                                                      "/drive_c,fixed\nH=" + home.string() +
                                                      ",fixed\nZ=/,remote\n");
    EXPECT_TRUE(fs::is_directory(fresh / "drive_c"));
    EXPECT_EQ(HostMode(fresh), 0700u);
    EXPECT_EQ(platform::GetDriveType('H'), platform::DRIVE_FIXED);
    EXPECT_EQ(platform::GetDriveType('Z'), platform::DRIVE_REMOTE);
    EXPECT_EQ(platform::HostPath("h:\\"), home.string());
    EXPECT_EQ(platform::WindowsPath("/usr"), "Z:\\usr");
    // The path lies under Z's root "/" as well, yet it is expected as C:\x, the more specific
    // mapping.
    EXPECT_EQ(platform::WindowsPath((fresh / "drive_c" / "x").string()), "C:\\x");
}

TEST_F(PrefixTest, DriveMapFollowsAChangeOfPrefix) {
    const fs::path other = Scratch() / "other";
    fs::create_directories(other / "q");
    WriteHostFile(other / "drives.ini", "[Drives]\nQ=" + (other / "q").string() + ",cdrom\n");

    // This query reads the map that SetUp wrote, in which C is fixed.
    EXPECT_EQ(platform::GetDriveType('C'), platform::DRIVE_FIXED);
    {
        TScopedVariable prefix("KOLVENA_PREFIX", other.string());
        // The map of the other prefix has only Q, so C has no root there.
        EXPECT_EQ(platform::GetDriveType('C'), platform::DRIVE_NO_ROOT_DIR);
        EXPECT_EQ(platform::GetDriveType('Q'), platform::DRIVE_CDROM);
    }
    // Once the variable is restored, the first map is used again and Q is gone.
    EXPECT_EQ(platform::GetDriveType('C'), platform::DRIVE_FIXED);
    EXPECT_EQ(platform::GetDriveType('Q'), platform::DRIVE_NO_ROOT_DIR);
}

} // namespace
