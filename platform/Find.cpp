/*
 * Lists the entries of one directory whose names match a wildcard. The pattern's last backslash
 * splits it into a directory, resolved through the drive map, and a name pattern. Each matching
 * regular file or directory becomes a TSearchRec with its size, DOS modification time and
 * attribute word. Other entries are skipped, and the result is sorted by name with case ignored.
 */
#include "platform/Find.h"

#include "platform/AsciiCase.h"
#include "platform/AttributeWord.h"
#include "platform/CaseResolve.h"
#include "platform/DirectoryStream.h"
#include "platform/DosTime.h"

#include <algorithm>

namespace platform {

namespace {

// '*' matches any run of characters, '?' any one character. Backtracks only to
// the last '*', which is enough for a pattern without nested structure.
bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    // The scan is greedy, with one retry point at the last '*'. "a*c" matches "abcbc" because the
    // star swallows one more character after each failed tail.
    size_t n = 0, p = 0;
    size_t starPattern = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern + 1;
            // After a mismatch, the star takes one more name character and matching resumes just
            // after it.
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// "*.*" is every name, with or without an extension, as on Windows.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // MatchesWildcard alone would demand a dot in the name.
    return pattern == "*.*" || MatchesWildcard(name, pattern);
}

bool ComesBefore(const TSearchRec& a, const TSearchRec& b) {
    const int order = CompareIgnoringCase(a.Name, b.Name);
    // Names equal apart from case fall back to byte order, so "A" sorts before "a" and the order
    // does not depend on readdir.
    return order != 0 ? order < 0 : a.Name < b.Name;
}

std::optional<TSearchRec> DescribeEntry(const std::string& directory, std::string_view name) {
    const TResolvedPath entry{JoinHostPath(directory, name), false};
    const std::optional<struct stat> status = StatEntry(entry);
    // FIFOs, sockets, devices and entries that cannot be statted are left out.
    if (!status || !(S_ISREG(status->st_mode) || S_ISDIR(status->st_mode))) {
        return std::nullopt;
    }
    const bool isDirectory = S_ISDIR(status->st_mode);
    // Directories report size 0.
    return TSearchRec{std::string(name), isDirectory ? 0 : static_cast<int64_t>(status->st_size),
                      DosDateTimeFromUnix(status->st_mtim.tv_sec), AttributeWord(entry, *status)};
}

} // namespace

std::vector<TSearchRec> FindFiles(std::string_view pattern) {
    // A pattern without a backslash has no directory part and finds nothing.
    const size_t separator = pattern.rfind('\\');
    if (separator == std::string_view::npos) {
        return {};
    }
    const std::string_view namePattern = pattern.substr(separator + 1);
    // The directory part keeps its trailing backslash, so "C:\*.txt" resolves "C:\".
    const std::optional<TResolvedPath> directory =
        ResolveWindowsPath(pattern.substr(0, separator + 1));
    // An empty name pattern matches nothing useful, and a '/' can never occur in an entry name.
    if (namePattern.empty() || namePattern.find('/') != std::string_view::npos || !directory) {
        return {};
    }
    std::vector<TSearchRec> found;
    const TDirectoryStream stream = OpenDirectoryStream(directory->host);
    // A stream that failed to open is false, giving an empty result.
    while (stream) {
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            break;
        }
        const std::string_view name = entry->d_name;
        // Names holding a backslash are skipped, because a Windows path could not name them.
        if (name == "." || name == ".." || name.find('\\') != std::string_view::npos ||
            !MatchesPattern(name, namePattern)) {
            continue;
        }
        if (std::optional<TSearchRec> record = DescribeEntry(directory->host, name)) {
            found.push_back(std::move(*record));
        }
    }
    // readdir order varies between file systems, so sorting gives a repeatable listing.
    std::sort(found.begin(), found.end(), ComesBefore);
    return found;
}

} // namespace platform
