/*
 * Tests where the settings file lies and how AutoEncrypt and the stored creation password are read
 * and written. Paths go through the fixture's drive map, so C:\KOLVENA\KOLVENA.INI is a file under
 * the scratch directory's c folder. Reads of a missing file give off and an empty password. Writes
 * return nullopt or "Unable to write to" followed by the given path. Python's configparser writes
 * a file the way another program would, and the reader must accept it.
 */
#include "app/settings/SettingsFile.h"

#include "Python.h"
#include "TemporaryPrefix.h"
#include "app/settings/CreatePassword.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace settings;

// The path every read below uses; its upper-case name must also find files created with other
// cases.
constexpr std::string_view SettingsPath = "C:\\KOLVENA\\KOLVENA.INI";

TEST(SettingsFileLocation, LiesBesideTheProgramFile) {
    // Only the file name is replaced, always by upper-case KOLVENA.INI, and the directory is kept
    // as given.
    EXPECT_EQ(SettingsFilePathBeside("C:\\KOLVENA\\KOLVENA.EXE"), "C:\\KOLVENA\\KOLVENA.INI");
    EXPECT_EQ(SettingsFilePathBeside("Z:\\opt\\kol.d\\Kolvena.exe"), "Z:\\opt\\kol.d\\KOLVENA.INI");
    // A drive-relative path with no backslash keeps its "C:" prefix.
    EXPECT_EQ(SettingsFilePathBeside("C:KOLVENA.EXE"), "C:KOLVENA.INI");
}

class SettingsFileTest : public TemporaryPrefixTest {};

TEST_F(SettingsFileTest, DefaultLocationIsBesideTheRunningProgram) {
    // The extra line maps Z to the host root, so any host path can be expressed on Z.
    WriteDriveMap("Z=/,remote\n");
    std::string directory = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    std::replace(directory.begin(), directory.end(), '/', '\\');
    // For example, a test binary in /build/tests gives Z:\build\tests\KOLVENA.INI.
    EXPECT_EQ(DefaultSettingsFilePath(), "Z:" + directory + "\\KOLVENA.INI");
}

// A value of AutoEncrypt, none for a missing key, and whether it means on.
struct AutoEncryptCase {
    // nullopt stands for a file without the AutoEncrypt key.
    std::optional<std::string_view> value;
    bool on;

    friend std::ostream& operator<<(std::ostream& out, const AutoEncryptCase& c) {
        return out << (c.value ? *c.value : "missing") << (c.on ? " on" : " off");
    }
};

class AutoEncryptTest : public SettingsFileTest,
                        public ::testing::WithParamInterface<AutoEncryptCase> {};

TEST_P(AutoEncryptTest, ReadsIntegersAndTakesAnythingElseAsOff) {
    const AutoEncryptCase& c = GetParam();
    // The missing-key case still writes a file, so it tests an absent key and not an absent file.
    WriteHostFile(OnDrive('C', "KOLVENA/KOLVENA.INI"),
                  c.value ? "[Settings]\nAutoEncrypt=" + std::string(*c.value) + "\n"
                          : "[Settings]\nPassword=\n");
    EXPECT_EQ(ReadAutoEncrypt(SettingsPath), c.on);
}

// The cases accept signed decimal, 0x or 0X hex, and $ hex that may carry a minus sign; 0x hex may
// not. Any nonzero value is on. Empty, partial, non-numeric or space-separated text is off, and so
// is text that overflows 32 bits. "$FFFFFFFF" and "-2147483648" still count as on, while
// "2147483648" and "$100000000" do not.
INSTANTIATE_TEST_SUITE_P(
    Values, AutoEncryptTest,
    ::testing::Values(
        AutoEncryptCase{"1", true}, AutoEncryptCase{"-1", true}, AutoEncryptCase{"0x10", true},
        AutoEncryptCase{"0XfF", true}, AutoEncryptCase{"$A", true}, AutoEncryptCase{"-$a", true},
        AutoEncryptCase{"$FFFFFFFF", true}, AutoEncryptCase{"-2147483648", true},
        AutoEncryptCase{"+7", true}, AutoEncryptCase{"0", false}, AutoEncryptCase{"0x0", false},
        AutoEncryptCase{"-0", false}, AutoEncryptCase{"yes", false}, AutoEncryptCase{"", false},
        AutoEncryptCase{"0x", false}, AutoEncryptCase{"$", false}, AutoEncryptCase{"1 2", false},
        AutoEncryptCase{"0x1G", false}, AutoEncryptCase{"-0x10", false},
        // Out of the 32-bit range a number is no integer.
        AutoEncryptCase{"2147483648", false}, AutoEncryptCase{"$100000000", false},
        AutoEncryptCase{std::nullopt, false}));

TEST_F(SettingsFileTest, MissingFileReadsAsDefaults) {
    EXPECT_FALSE(ReadAutoEncrypt(SettingsPath));
    // A missing file gives the defaults: off and an empty stored password.
    EXPECT_EQ(ReadStoredCreatePassword(SettingsPath), "");
}

TEST_F(SettingsFileTest, LongPasswordValueIsCutToAShortString) {
    // 300 characters exceed a 255-character string, so only the first 255 are expected.
    const std::string longValue(300, 'p');
    WriteHostFile(OnDrive('C', "KOLVENA/KOLVENA.INI"), "[Settings]\nPassword=" + longValue + "\n");
    EXPECT_EQ(ReadStoredCreatePassword(SettingsPath), longValue.substr(0, 255));
}

// The installer writes "Kolvena.Ini"; the main program reads "KOLVENA.INI".
TEST_F(SettingsFileTest, WrittenValuesReadBackWhateverTheCaseOfTheName) {
    // The directory is created with the installer's mixed-case spelling, and the upper-case path
    // must find it.
    std::filesystem::create_directories(OnDrive('C', "Kolvena"));
    const std::string stored = EncodeCreatePassword("creation");
    ASSERT_EQ(WriteAutoEncrypt("C:\\Kolvena\\Kolvena.Ini", true), std::nullopt);
    ASSERT_EQ(WriteStoredCreatePassword("C:\\Kolvena\\Kolvena.Ini", stored), std::nullopt);

    EXPECT_TRUE(ReadAutoEncrypt(SettingsPath));
    EXPECT_TRUE(CreatePasswordMatches(ReadStoredCreatePassword(SettingsPath), "creation"));
    // The file created by these writes is owner-only.
    EXPECT_EQ(HostMode(OnDrive('C', "Kolvena/Kolvena.Ini")), 0600u);

    ASSERT_EQ(WriteAutoEncrypt(SettingsPath, false), std::nullopt);
    EXPECT_FALSE(ReadAutoEncrypt(SettingsPath));
    // The AutoEncrypt line is changed in place, before Password, and both keys stay in one
    // Settings section.
    EXPECT_EQ(ReadHostFile(OnDrive('C', "Kolvena/Kolvena.Ini")),
              "[Settings]\nAutoEncrypt=0\nPassword=" + stored + "\n");
}

// A settings file of an earlier installation, as another INI writer leaves it,
// with the password in the encoded form.
TEST_F(SettingsFileTest, ReadsAFileWrittenByAnotherWriter) {
    // The lower-case file name differs from the SettingsPath spelling, which the read must
    // tolerate.
    std::filesystem::create_directories(OnDrive('C', "KOLVENA"));
    const std::string host = OnDrive('C', "KOLVENA/kolvena.ini").string();
    // Setting optionxform to str keeps the key spelling. configparser writes "key = value" with
    // spaces, and the password is given in the encoded form that CreatePasswordMatches accepts for
    // "abc".
    ASSERT_TRUE(RunPython("import configparser, sys\n"
                          "c = configparser.RawConfigParser()\n"
                          "c.optionxform = str\n"
                          "c['Settings'] = {'AutoEncrypt': '$A', 'Password': sys.argv[2]}\n"
                          "c.write(open(sys.argv[1], 'w'))\n",
                          {host, "*#+8ZGB4g#?Gd"}));

    EXPECT_TRUE(ReadAutoEncrypt(SettingsPath));
    EXPECT_TRUE(CreatePasswordMatches(ReadStoredCreatePassword(SettingsPath), "abc"));
}

TEST_F(SettingsFileTest, FailedWritesGiveTheErrorWithThePath) {
    // A regular file named KOLVENA blocks the directory that both writes need.
    WriteHostFile(OnDrive('C', "KOLVENA"), "a regular file where the directory should be");
    const std::string expected = "Unable to write to " + std::string(SettingsPath);
    EXPECT_EQ(WriteAutoEncrypt(SettingsPath, true), expected);
    EXPECT_EQ(WriteStoredCreatePassword(SettingsPath, EncodeCreatePassword("x")), expected);
}

} // namespace
