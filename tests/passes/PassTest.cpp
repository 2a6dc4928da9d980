/*
 * Implements the fakes and helpers that the pass tests share. TFakeProgress logs each dialog call
 * as a line of text and can press Cancel when a chosen file name is shown. TFakeReplace answers
 * replace questions from a script. Free helpers build attribute words, enciphered bytes and whole
 * expected store files. The PassTest fixture attaches both fakes to the engine in SetUp and
 * detaches them in TearDown. In between, tests create host files with MakeFile, run a pass, and
 * then compare FilesBelow snapshots or definition-file bytes against what the helpers compose.
 */
#include "PassTest.h"

#include "cipher/Blowfish.h"
#include "engine/Checksum.h"
#include "platform/DosTime.h"
#include "platform/MessagePump.h"
#include "platform/Paths.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

void TFakeProgress::SetCaption(std::string_view caption) {
    log.push_back("caption " + std::string(caption));
}

void TFakeProgress::SetCancelEnabled(bool enabled) {
    log.push_back(enabled ? "cancel on" : "cancel off");
}

// Each pass starts from a cleared cancel flag and a zero gauge, so a Cancel pressed during an
// earlier pass does not stop the next one.
void TFakeProgress::Show() {
    log.push_back("show");
    cancelRequested_ = false;
    progress_ = 0;
}

void TFakeProgress::SetFileName(std::string_view fileName) {
    log.push_back("file " + std::string(fileName));
    // An empty cancelAtFile never matches. The file line is logged before the cancel, so the log
    // shows which file triggered it.
    if (!cancelAtFile.empty() && fileName == cancelAtFile) {
        PressCancel();
    }
}

void TFakeProgress::SetDirectory(std::string_view directory) {
    log.push_back("directory " + std::string(directory));
}

void TFakeProgress::SetGaugeProgress(int progress) {
    // Kept so that GaugeProgress reports the last value set, which the passes can read back.
    progress_ = progress;
    log.push_back("progress " + std::to_string(progress));
}

void TFakeProgress::SetGaugeMaximum(int maximum) {
    log.push_back("maximum " + std::to_string(maximum));
}

void TFakeProgress::Close() {
    log.push_back("close");
}

int TFakeReplace::Ask() {
    // The name is recorded whether the answer comes from the script or from the fallback.
    asked.push_back(fileName_);
    // Once the scripted answers run out, every further question gets `otherwise`, which is raYes
    // unless a test changes it.
    if (answers.empty()) {
        return otherwise;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

// Used by googletest to print a mismatching TFileState. Only the first 20 content bytes are shown,
// and the stream goes back to decimal afterwards.
void PrintTo(const TFileState& state, std::ostream* out) {
    *out << "{" << state.content.size() << " bytes \"" << state.content.substr(0, 20)
         << "\", attributes 0x" << std::hex << state.attributes << ", time 0x" << state.time
         << std::dec << "}";
}

// The mode is shifted into the permission bits, and faReadOnly is added when the owner write bit
// 0200 is clear. Word(0444) therefore carries faReadOnly, while Word(0644) does not.
uint32_t Word(unsigned mode, uint32_t bits) {
    const uint32_t readOnly = (mode & 0200) == 0 ? platform::faReadOnly : 0;
    return platform::faPermissionsPresent | (mode << platform::kPermissionsShift) | bits | readOnly;
}

std::string Enciphered(std::string plain, std::string_view key) {
    // Empty input is skipped because size/4 - 1 on a zero size_t would wrap to a huge unsigned
    // count.
    if (!plain.empty()) {
        TBlowfish(key).EncryptBuffer(plain.data(), static_cast<unsigned>(plain.size() / 4 - 1));
    }
    return plain;
}

namespace {

std::string PaddedTo8(std::string bytes) {
    // Rounds up to a multiple of 8 with zero bytes: 9 becomes 16, 8 stays 8 and 0 stays 0.
    bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
    return bytes;
}

int32_t ChecksumOf(std::string_view bytes) {
    // The checksum is accumulated from a starting value of zero.
    return engine::AddToChecksum(
        0, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

} // namespace

std::string StoreBytes(std::string_view name, const std::vector<std::string>& directories,
                       std::string_view password, const std::vector<TStoredFile>& files,
                       std::optional<int32_t> checksum) {
    // Plain records: the name, the directory count, then each directory.
    std::string records = TextRecord(name) + CountRecord(static_cast<int32_t>(directories.size()));
    for (const std::string& directory : directories) {
        records += TextRecord(directory);
    }
    // `covered` is what the checksum runs over. It holds the plain records, the password
    // length-prefixed to 16 bytes, and each header with its unpadded content. The written bytes
    // instead hold the password record and the enciphered, padded data.
    std::string covered = records + LengthPrefixed(password, 16);
    std::string bytes = records + PasswordRecord(password, password);
    for (const TStoredFile& file : files) {
        // Each entry header is length-prefixed to a fixed 304 bytes before it is enciphered.
        const std::string header = LengthPrefixed(file.headerText, 304);
        covered += header + file.content;
        bytes += Enciphered(header, password) + Enciphered(PaddedTo8(file.content), password);
    }
    // The store ends with the file count and then the checksum. A checksum passed in replaces the
    // computed one.
    return bytes + CountRecord(static_cast<int32_t>(files.size())) +
           CountRecord(checksum.value_or(ChecksumOf(covered)));
}

void PassTest::SetUp() {
    // The base setup runs first, then the window is set, and only then are the fakes attached to
    // the engine.
    EngineTest::SetUp();
    platform::SetApplicationWindow(ApplicationWindowHandle);
    engine::AttachPassDialogs(&progress, &replace);
}

void PassTest::TearDown() {
    // Teardown undoes the setup in reverse order, finishing with the base teardown.
    engine::AttachPassDialogs(nullptr, nullptr);
    platform::SetMessagePump({});
    platform::SetApplicationWindow(0);
    EngineTest::TearDown();
}

fs::path PassTest::HostOf(std::string_view windowsPath) const {
    // value() throws std::bad_optional_access when the Windows path has no host mapping.
    return platform::HostPath(windowsPath).value();
}

void PassTest::MakeFile(std::string_view path, std::string_view content, uint32_t attributes,
                        uint32_t time) const {
    // The content is written first, then the time, and the attributes last. A failed ASSERT here
    // returns only from this helper, not from the calling test.
    WriteHostFile(HostOf(path), content);
    ASSERT_TRUE(platform::SetFileDosTime(path, time)) << path;
    ASSERT_TRUE(platform::SetFileAttributes(path, attributes)) << path;
}

TFileStates PassTest::FilesBelow(std::string_view directory) const {
    TFileStates states;
    const fs::path root = HostOf(directory);
    // A missing directory yields an empty map instead of an iterator error.
    if (!fs::exists(root)) {
        return states;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        // is_regular_file follows symbolic links, so a link to a regular file must be dropped by
        // the separate is_symlink check.
        if (!entry.is_regular_file() || entry.is_symlink()) {
            continue;
        }
        std::string relative = fs::relative(entry.path(), root).string();
        std::replace(relative.begin(), relative.end(), '/', '\\');
        // Host separators become backslashes, and the given directory is prefixed to form the
        // Windows key.
        const std::string path = std::string(directory) + "\\" + relative;
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        states[path] = {ReadHostFile(entry.path()), platform::GetFileAttributes(path),
                        platform::DosDateTimeFromUnix(status.st_mtim.tv_sec)};
    }
    return states;
}

void PassTest::ReplaceDefinitionFile(char drive, std::string_view stem,
                                     std::string_view bytes) const {
    // The old file is removed first, so a read-only definition file (mode 0400 after encryption)
    // does not block writing the new one.
    fs::remove(DefinitionHostPath(drive, stem));
    PutDefinitionFile(drive, stem, bytes);
}

std::unique_ptr<TFolder> PassTest::SavedFolder(std::vector<std::string> directories,
                                               std::string_view password) const {
    // The stem "123456" is the name under which the tests later read the definition files on each
    // drive.
    std::unique_ptr<TFolder> folder =
        PlainFolder("Work", "123456", std::move(directories), password);
    folder->Save();
    return folder;
}
