/*
 * Tests the profile functions against files on the fixture's mapped drives. Python's configparser
 * serves as an independent reader and writer. Writes return nullopt on success, or "Unable to
 * write to" followed by the path as the caller gave it. The file operation hook refuses a single
 * step of a replace, so the test can check that the old file survives. WriteProfileString and
 * GetProfileString work on WIN.INI in C:\WINDOWS.
 */
#include "platform/Profile.h"

#include "Python.h"
#include "TemporaryPrefix.h"
#include "platform/FileOperationHook.h"

#include <gtest/gtest.h>

namespace {

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

// Prints the value of a key as Python's configparser reads the file; strict
// mode also rejects repeated sections and keys.
constexpr std::string_view ConfigParserRead = "import configparser, sys\n"
                                              "c = configparser.RawConfigParser(strict=True)\n"
                                              "c.read(sys.argv[1])\n"
                                              "print(c[sys.argv[2]][sys.argv[3]], end='')\n";

class ProfileTest : public TemporaryPrefixTest {};

TEST_F(ProfileTest, WriteCreatesAnOwnerOnlyFileThatConfigParserReads) {
    // The second write adds its key to the section the first write created, after the existing
    // key.
    ASSERT_EQ(
        WritePrivateProfileString("Settings", "Password", "$argon2id$v=19$m=65536", "C:\\K.INI"),
        std::nullopt);
    ASSERT_EQ(WritePrivateProfileString("Settings", "AutoEncrypt", "1", "C:\\K.INI"), std::nullopt);

    EXPECT_EQ(ReadHostFile(OnDrive('C', "K.INI")),
              "[Settings]\nPassword=$argon2id$v=19$m=65536\nAutoEncrypt=1\n");
    // A newly written profile file is readable and writable by its owner only.
    EXPECT_EQ(HostMode(OnDrive('C', "K.INI")), 0600u);
    const std::string host = OnDrive('C', "K.INI").string();
    EXPECT_EQ(RunPython(ConfigParserRead, {host, "Settings", "Password"}),
              "$argon2id$v=19$m=65536");
    EXPECT_EQ(RunPython(ConfigParserRead, {host, "Settings", "AutoEncrypt"}), "1");
}

TEST_F(ProfileTest, WriteKeepsEveryOtherLineOfAnExistingFile) {
    // The existing file uses CRLF endings, a lowercase section name, and an indented upper-case
    // key.
    WriteHostFile(OnDrive('C', "Dir/Old.ini"),
                  "; kept\r\n[Other]\r\nx = 1\r\n\r\n[settings]\r\n  AUTOENCRYPT=0\r\n");

    // The Windows path differs in case from the host names in both the directory and the file, yet
    // it finds Dir/Old.ini.
    ASSERT_EQ(WritePrivateProfileString("Settings", "AutoEncrypt", "1", "c:\\dir\\OLD.INI"),
              std::nullopt);

    // Only the key's line changes: its indent is dropped, its spelling is kept, and the CRLF
    // endings and other lines stay.
    EXPECT_EQ(ReadHostFile(OnDrive('C', "Dir/Old.ini")),
              "; kept\r\n[Other]\r\nx = 1\r\n\r\n[settings]\r\nAUTOENCRYPT=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(OnDrive('C', "Dir/OLD.INI")))
        << "the existing name is kept";
}

TEST_F(ProfileTest, ReadsAFileWrittenByConfigParser) {
    const std::string host = OnDrive('C', "py.ini").string();
    // configparser lowercases keys by default and writes spaces around '=', so this reads
    // "autoencrypt =" followed by the value with its leading spaces.
    ASSERT_TRUE(RunPython("import configparser, sys\n"
                          "c = configparser.RawConfigParser()\n"
                          "c['Settings'] = {'AutoEncrypt': '  0x10', 'Password': 'a b'}\n"
                          "c.write(open(sys.argv[1], 'w'))\n",
                          {host}));

    // Section and key match without regard to case, the leading spaces are trimmed, and the file
    // name matches in any case.
    EXPECT_EQ(GetPrivateProfileString("SETTINGS", "autoencrypt", "", "C:\\PY.INI"), "0x10");
    EXPECT_EQ(GetPrivateProfileString("Settings", "Password", "", "C:\\py.ini"), "a b");
}

TEST_F(ProfileTest, ReadGivesTheDefaultAndCutsToTheBuffer) {
    WriteHostFile(OnDrive('C', "a.ini"), "[S]\nK=abcdef\n");
    // The last argument acts as a buffer size that leaves room for a terminator. A size of 4 gives
    // three characters, a size of 0 gives an empty string, and a size of 5 cuts "default" to
    // "defa".
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", "C:\\a.ini", 4), "abc");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", "C:\\a.ini", 0), "");
    EXPECT_EQ(GetPrivateProfileString("S", "None", "default", "C:\\a.ini"), "default");
    // The default is returned for a missing key, a missing file, and a drive letter the map does
    // not contain.
    EXPECT_EQ(GetPrivateProfileString("S", "K", "default", "C:\\missing.ini"), "default");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "default", "Q:\\no drive.ini", 5), "defa");
}

TEST_F(ProfileTest, FailedWriteGivesTheErrorWithThePathAsGiven) {
    WriteHostFile(OnDrive('C', "Plain"), "a regular file, not a directory");
    // The three cases are a parent that is a regular file, drive Q that is not in the map, and a
    // directory that does not exist, which the write does not create.
    const std::string_view unwritable[] = {"C:\\Plain\\KOLVENA.INI", "Q:\\no drive.ini",
                                           "C:\\Missing\\x.ini"};
    for (const std::string_view path : unwritable) {
        EXPECT_EQ(WritePrivateProfileString("S", "K", "v", path),
                  "Unable to write to " + std::string(path));
    }
}

TEST_F(ProfileTest, FailedReplaceLeavesTheOldFileWhole) {
    WriteHostFile(OnDrive('C', "keep.ini"), "[S]\nK=old\n");
    // Each pass refuses one step of the replace: writing the temporary file, flushing it, or
    // renaming it over the old one.
    for (const auto refused : {platform::TFileOperation::Write, platform::TFileOperation::Flush,
                               platform::TFileOperation::Rename}) {
        platform::SetFileOperationHook(
            [refused](platform::TFileOperation operation, std::string_view) {
                // Returning false refuses the operation; every other operation is let through.
                return operation != refused;
            });
        EXPECT_EQ(WritePrivateProfileString("S", "K", "new", "C:\\keep.ini"),
                  "Unable to write to C:\\keep.ini");
        platform::SetFileOperationHook({});

        // The old content must survive whichever step failed.
        EXPECT_EQ(ReadHostFile(OnDrive('C', "keep.ini")), "[S]\nK=old\n");
        // Drive C holds only keep.ini, so the temporary file from the failed attempt was deleted.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(OnDrive('C')),
                                std::filesystem::directory_iterator()),
                  1)
            << "the temporary file is removed";
    }
}

TEST_F(ProfileTest, WinIniLiesInTheWindowsDirectory) {
    // WIN.INI is created in C:\WINDOWS, and the write creates that directory.
    ASSERT_EQ(platform::WriteProfileString("windows", "load", "C:\\KOLVENA\\KOLVENA"),
              std::nullopt);
    EXPECT_EQ(ReadHostFile(OnDrive('C', "WINDOWS/WIN.INI")),
              "[windows]\nload=C:\\KOLVENA\\KOLVENA\n");
    EXPECT_EQ(platform::GetProfileString("WINDOWS", "LOAD", ""), "C:\\KOLVENA\\KOLVENA");
}

TEST_F(ProfileTest, FailedWinIniWriteNamesWinIni) {
    // A regular file named WINDOWS blocks the directory. The error then names WIN.INI rather than
    // a full path.
    WriteHostFile(OnDrive('C', "WINDOWS"), "a regular file where the directory should be");
    EXPECT_EQ(platform::WriteProfileString("windows", "load", "x"), "Unable to write to WIN.INI");
}

} // namespace
