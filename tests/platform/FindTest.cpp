/*
 * Tests FindFiles, which expands a Windows-style pattern into TSearchRec records for the regular
 * files and directories in one directory, in case-insensitive order. The fixture fills C:\Dir with
 * files in mixed case, a name containing a backslash, a subdirectory, links and a FIFO. Of these,
 * the links, the FIFO and the backslash name are never expected in any result.
 */
#include "platform/Find.h"

#include "TemporaryPrefix.h"
#include "platform/Attributes.h"

#include <sys/stat.h>
#include <sys/time.h>

namespace fs = std::filesystem;

namespace {

using platform::faArchive;
using platform::faDirectory;
using platform::faPermissionsPresent;

// Mode bits go in the upper half of the attribute word, marked by faPermissionsPresent; for
// example, 0640 becomes (0640 << 16) with the flag set.
constexpr uint32_t Permissions(unsigned mode) {
    return faPermissionsPresent | (mode << 16);
}

std::vector<std::string> Names(const std::vector<platform::TSearchRec>& records) {
    std::vector<std::string> names;
    for (const platform::TSearchRec& record : records) {
        names.push_back(record.Name);
    }
    return names;
}

class FindTest : public TemporaryPrefixTest {
protected:
    void SetUp() override {
        TemporaryPrefixTest::SetUp();
        for (const char* file :
             {"b.FLD", "A.fld", "a.FLD", "c.txt", "noext", "x.FLDX", "back\\slash.FLD"}) {
            WriteHostFile(Dir() / file, "abc");
        }
        fs::create_directory(Dir() / "Sub");
        // Entries that are never reported.
        fs::create_symlink("b.FLD", Dir() / "link.FLD");
        fs::create_symlink("Sub", Dir() / "linkdir.FLD");
        fs::create_symlink("missing", Dir() / "dangling.FLD");
        ASSERT_EQ(::mkfifo((Dir() / "fifo.FLD").c_str(), 0600), 0);
    }

    fs::path Dir() const { return OnDrive('C', "Dir"); }
};

TEST_F(FindTest, PatternsSelectRegularFilesAndDirectoriesInCaseInsensitiveOrder) {
    using Names_ = std::vector<std::string>;
    // "*X*" matches regardless of case, so c.txt, noext and x.FLDX all match. "*.*" also matches
    // noext, which has no dot. A pattern ending in a backslash, a pattern with forward slashes, a
    // missing directory and the unmapped drive all give nothing.
    const struct {
        const char* pattern;
        Names_ expected;
    } cases[] = {
        {"C:\\Dir\\*.*", {"A.fld", "a.FLD", "b.FLD", "c.txt", "noext", "Sub", "x.FLDX"}},
        {"c:\\dir\\*.fld", {"A.fld", "a.FLD", "b.FLD"}},
        {"C:\\DIR\\C.TXT", {"c.txt"}},
        {"C:\\Dir\\sub", {"Sub"}},
        {"C:\\Dir\\?.TXT", {"c.txt"}},
        {"C:\\Dir\\*X*", {"c.txt", "noext", "x.FLDX"}},
        {"C:\\Dir\\*.xyz", {}},
        {"C:\\*.*", {"Dir"}},
        {"C:\\Missing\\*.*", {}},
        {"C:\\Dir\\", {}},
        {"C:/Dir/*.*", {}},
        {"Q:\\*.*", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Names(platform::FindFiles(c.pattern)), c.expected);
    }
}

// TZ is set to UTC so that the stored time does not depend on the machine's zone.
TEST_F(FindTest, RecordsCarrySizeTimeAndAttributeWord) {
    TScopedVariable timeZone("TZ", "UTC0");
    // 20 January 1997 12:30:01 UTC: the odd second is dropped.
    const timeval times[2] = {{853763401, 0}, {853763401, 0}};
    ASSERT_EQ(::utimes((Dir() / "b.FLD").c_str(), times), 0);
    ASSERT_EQ(::utimes((Dir() / "Sub").c_str(), times), 0);
    fs::permissions(Dir() / "b.FLD", static_cast<fs::perms>(0640));
    fs::permissions(Dir() / "Sub", static_cast<fs::perms>(0750));

    const std::vector<platform::TSearchRec> file = platform::FindFiles("C:\\Dir\\B.fld");
    const std::vector<platform::TSearchRec> directory = platform::FindFiles("C:\\Dir\\Sub");

    ASSERT_EQ(file.size(), 1u);
    // A file reports its byte size and faArchive; a directory reports size 0 and faDirectory. Each
    // also carries its permission bits.
    EXPECT_EQ(file[0].Size, 3);
    EXPECT_EQ(file[0].Time, 573858752u);
    EXPECT_EQ(file[0].Attr, faArchive | Permissions(0640));
    ASSERT_EQ(directory.size(), 1u);
    EXPECT_EQ(directory[0].Size, 0);
    EXPECT_EQ(directory[0].Time, 573858752u);
    EXPECT_EQ(directory[0].Attr, faDirectory | Permissions(0750));
}

} // namespace
