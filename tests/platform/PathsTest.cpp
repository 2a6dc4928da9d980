/*
 * Tests conversion between Windows paths and host paths. HostPath resolves each name without
 * regard to case, preferring an exact spelling and otherwise the first case variant in byte order,
 * and it keeps new names as given. Malformed paths and unmapped drives give nothing. WindowsPath
 * works the other way, picking the drive whose root is the longest matching prefix of the host
 * path.
 */
#include "platform/Paths.h"

#include "TemporaryPrefix.h"

#include <optional>

namespace fs = std::filesystem;

namespace {

class PathsTest : public TemporaryPrefixTest {
protected:
    void SetUp() override {
        TemporaryPrefixTest::SetUp();
        // Twins holds two case variants, and Exact holds both a and A, so the choice between
        // variants can be checked.
        for (const char* file :
             {"Data/Letter.doc", "Twins/Kolvena.ini", "Twins/KOLVENA.INI", "Exact/a", "Exact/A"}) {
            WriteHostFile(OnDrive('C', file), "x");
        }
    }
};

TEST_F(PathsTest, WindowsPathsResolveIgnoringLetterCase) {
    const struct {
        const char* windowsPath;
        char drive;
        const char* expected; // below the drive's directory
    } cases[] = {
        {"C:", 'C', ""},
        {"C:\\", 'C', ""},
        {"c:\\data\\letter.DOC", 'C', "Data/Letter.doc"},
        {"C:\\DATA\\", 'C', "Data"},
        // The first of several case variants in byte order ('O' < 'o').
        {"C:\\twins\\kolvena.Ini", 'C', "Twins/KOLVENA.INI"},
        // An exact spelling beats its case variants.
        {"C:\\Exact\\a", 'C', "Exact/a"},
        {"C:\\Exact\\A", 'C', "Exact/A"},
        // Below a directory spelled as on disk, only the last name is looked
        // up without regard to case.
        {"C:\\Data\\LETTER.doc", 'C', "Data/Letter.doc"},
        {"C:\\Twins\\kolvena.ini", 'C', "Twins/KOLVENA.INI"},
        {"C:\\Data\\New.txt", 'C', "Data/New.txt"},
        // New entries keep the spelling given, below the existing spelling.
        {"C:\\DATA\\New\\Sub.TXT", 'C', "Data/New/Sub.TXT"},
        {"d:\\Some\\File", 'D', "Some/File"},
        {"E:\\x", 'E', "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowsPath);
        const fs::path root = OnDrive(c.drive);
        // An empty expected string stands for the drive's root itself.
        const std::string expected = *c.expected ? (root / c.expected).string() : root.string();
        EXPECT_EQ(platform::HostPath(c.windowsPath), expected);
    }
}

TEST_F(PathsTest, MalformedPathsAndMissingDrivesHaveNoHostPath) {
    // These are refused: a missing or relative root, forward slashes, a non-letter drive, a UNC
    // name, "." and ".." components, an empty component and the unmapped Q.
    for (const char* windowsPath :
         {"", "C", "C:x", "C:/Data", "C:\\Data/Letter.doc", "1:\\x", "\\\\server\\share",
          "C:\\Data\\..\\Data", "C:\\.\\Data", "C:\\Data\\\\Letter.doc", "Q:\\x"}) {
        SCOPED_TRACE(windowsPath);
        EXPECT_EQ(platform::HostPath(windowsPath), std::nullopt);
    }
}

TEST_F(PathsTest, HostPathsTakeTheDriveWithTheLongestRoot) {
    const std::string c = OnDrive('C').string();
    fs::create_directories(OnDrive('C', "nested"));
    // N's root lies inside C's root and Z's root is "/", so many host paths match several roots
    // and the longest one wins.
    WriteDriveMap("N=" + c + "/nested,fixed\nZ=/,remote\n");

    // "nestedX" shares the leading text of N's root but not a whole component, so it stays on C. A
    // backslash in a host name and a relative path have no Windows form.
    const struct {
        std::string hostPath;
        std::optional<std::string> expected;
    } cases[] = {
        {c + "/Data/Letter.doc", "C:\\Data\\Letter.doc"},
        {c, "C:\\"},
        {c + "/", "C:\\"},
        {c + "/./Data//x", "C:\\Data\\x"},
        {c + "/nested/y", "N:\\y"},
        {c + "/nestedX", "C:\\nestedX"},
        {OnDrive('D', "x").string(), "D:\\x"},
        {"/usr/bin", "Z:\\usr\\bin"},
        {"/", "Z:\\"},
        {c + "/back\\slash", std::nullopt},
        {"relative/x", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.hostPath);
        EXPECT_EQ(platform::WindowsPath(test.hostPath), test.expected);
    }
}

TEST_F(PathsTest, HostPathsOutsideEveryDriveHaveNoWindowsForm) {
    EXPECT_EQ(platform::WindowsPath("/usr/bin"), std::nullopt);
    // Without a mapping for "/", the running program lies outside every drive, so
    // GetModuleFileName gives an empty string.
    EXPECT_EQ(platform::GetModuleFileName(), "");
}

TEST_F(PathsTest, ModuleFileNameLeadsBackToTheRunningProgram) {
    WriteDriveMap("Z=/,remote\n");

    const std::string program = platform::GetModuleFileName();

    ASSERT_TRUE(program.starts_with("Z:\\")) << program;
    // Converting the result back with HostPath must give the target of /proc/self/exe.
    EXPECT_EQ(platform::HostPath(program), fs::read_symlink("/proc/self/exe").string());
}

} // namespace
