// Arbitrary bytes as a definition file, fed to the readers of the folder set,
// the lock-state reading and the decryption pass. Nothing may crash or hang,
// and nothing may be written outside the folder's directories: the file
// operation hook stops the process at the first write anywhere else, and the
// targets of two symbolic links in the folder, outside it, must stay as they
// were.
//
// The first byte chooses how the rest is used, so that the fuzzer reaches the
// entry headers through the password check: as the whole definition file; as
// the enciphered part of a store behind valid records (a file count, then
// entries); or as lines "header text\x01content", each made an entry of a
// store that is complete but for what the lines hold. It also chooses the
// answer to the replace question. The seeds are of the last kind.
#include "cipher/Blowfish.h"
#include "engine/Checksum.h"
#include "engine/FolderSet.h"
#include "engine/PassDialogs.h"
#include "platform/AsciiCase.h"
#include "platform/FileOperationHook.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char Password[] = "fuzz-pw";
constexpr char DefinitionFile[] = "C:\\KOLVENA.DIR\\100000.FLD";

struct TScene {
    fs::path root;
    fs::path driveC;
    fs::path outsideFile;
    fs::path outsideDirectory;
};

void WriteHostFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

std::string ReadHostFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A prefix of its own whose only fixed drive is C; on a memory file system
// where there is one, so that the pass's file-system syncs cost nothing.
TScene MakeScene() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    TScene scene;
    scene.root = base / ("kolvena-fuzz-" + std::to_string(::getpid()));
    scene.driveC = scene.root / "c";
    scene.outsideFile = scene.root / "outside.txt";
    scene.outsideDirectory = scene.root / "outside";
    fs::create_directories(scene.root / "prefix");
    WriteHostFile(scene.root / "prefix" / "drives.ini",
                  "[Drives]\nC=" + scene.driveC.string() + ",fixed\n");
    ::setenv("KOLVENA_PREFIX", (scene.root / "prefix").c_str(), 1);
    ::setenv("KOLVENA_DEFINITION_KEY", "FuzzKey-10", 1);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(fs::path(std::getenv("KOLVENA_PREFIX")).parent_path(), ignored);
    });
    platform::SetMessageBoxHandler(
        [](const platform::TMessageBoxRequest& request) { return request.DefaultButton(); });
    return scene;
}

const TScene& Scene() {
    static const TScene scene = MakeScene();
    return scene;
}

// A folder directory with an existing file, and links from it to a file and
// a directory outside.
void ResetDriveC(const TScene& scene) {
    std::error_code ignored;
    fs::remove_all(scene.driveC, ignored);
    fs::remove_all(scene.outsideDirectory, ignored);
    fs::create_directories(scene.driveC / "W");
    fs::create_directories(scene.driveC / "KOLVENA.DIR");
    fs::create_directories(scene.outsideDirectory);
    WriteHostFile(scene.driveC / "W" / "a", "existing");
    WriteHostFile(scene.outsideFile, "outside");
    fs::create_symlink(scene.outsideFile, scene.driveC / "W" / "link");
    fs::create_directory_symlink(scene.outsideDirectory, scene.driveC / "W" / "dirlink");
}

std::string LengthPrefixed(std::string_view text, size_t recordSize) {
    std::string record(recordSize, '\0');
    record[0] = static_cast<char>(text.size());
    record.replace(1, text.size(), text);
    return record;
}

std::string Enciphered(std::string bytes) {
    bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
    if (!bytes.empty()) {
        TBlowfish(Password).EncryptBuffer(bytes.data(),
                                          static_cast<unsigned>(bytes.size() / 4 - 1));
    }
    return bytes;
}

std::string Number(int32_t value) {
    std::string word(4, '\0');
    for (size_t i = 0; i < 4; ++i) {
        word[i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    }
    return word;
}

// The records of a folder "Fuzz" with the directory C:\W, the password record
// as it reads before it is enciphered.
std::string PlainRecords() {
    return LengthPrefixed("Fuzz", 256) + Number(1) + LengthPrefixed("C:\\W", 256) +
           LengthPrefixed(Password, 16);
}

std::string Records() {
    std::string records = PlainRecords();
    records.replace(records.size() - 16, 16, Enciphered(LengthPrefixed(Password, 16)));
    return records;
}

// The records, then `store`: its first 4 bytes as the file count at the end,
// the rest enciphered as the entries; the checksum is 0.
std::string StoreBehindRecords(std::string_view store) {
    std::string fileCount(store.substr(0, 4));
    fileCount.resize(4, '\0');
    const std::string entries(store.substr(std::min<size_t>(4, store.size())));
    return Records() + Enciphered(entries) + fileCount + Number(0);
}

// The records, then each line of `lines` as an entry: the header text up to
// the first \x01, then the file's bytes; the file count and the checksum
// match them.
std::string StoreOfLines(std::string_view lines) {
    std::string covered = PlainRecords();
    std::string entries;
    int32_t count = 0;
    for (size_t start = 0; start < lines.size(); ++count) {
        const size_t end = std::min(lines.find('\n', start), lines.size());
        const std::string_view line = lines.substr(start, end - start);
        const size_t split = std::min(line.find('\x01'), line.size());
        const std::string header =
            LengthPrefixed(line.substr(0, std::min<size_t>(split, 255)), 304);
        const std::string content(line.substr(std::min(split + 1, line.size())));
        covered += header + content;
        entries += Enciphered(header) + Enciphered(content);
        start = end + 1;
    }
    const int32_t checksum = engine::AddToChecksum(
        0, {reinterpret_cast<const unsigned char*>(covered.data()), covered.size()});
    return Records() + entries + Number(count) + Number(checksum);
}

std::string DefinitionFileOf(uint8_t mode, std::string_view rest) {
    switch (mode % 3) {
    case 0:
        return std::string(rest);
    case 1:
        return StoreBehindRecords(rest);
    default:
        return StoreOfLines(rest);
    }
}

class TScriptedReplace : public engine::TReplaceDialog {
public:
    void SetFileName(std::string_view) override {}
    int Ask() override { return answer; }
    int answer = engine::raYes;
};

// The directories of the folder being decrypted; every write must lie in one
// of them, in the definition directory, or on the way to a folder directory.
std::vector<std::string>& AllowedDirectories() {
    static std::vector<std::string> directories;
    return directories;
}

bool StartsWithDirectory(std::string_view path, std::string_view directory) {
    return platform::EqualsIgnoringCase(path.substr(0, directory.size()), directory) &&
           (path.size() == directory.size() || path[directory.size()] == '\\');
}

bool IsAllowed(platform::TFileOperation operation, std::string_view path) {
    if (path == "C:\\" || StartsWithDirectory(path, "C:\\KOLVENA.DIR")) {
        return true;
    }
    for (const std::string& directory : AllowedDirectories()) {
        const bool onTheWay = operation == platform::TFileOperation::CreateDirectory ||
                              operation == platform::TFileOperation::Flush;
        if (StartsWithDirectory(path, directory) ||
            (onTheWay && StartsWithDirectory(directory, path))) {
            return true;
        }
    }
    return false;
}

void Abort(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const TScene& scene = Scene();
    ResetDriveC(scene);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    WriteHostFile(scene.driveC / "KOLVENA.DIR" / "100000.FLD", DefinitionFileOf(data[0] & 3, rest));
    static TScriptedReplace replace;
    static constexpr int Answers[] = {engine::raYes, engine::raNo, engine::raYesToAll,
                                      engine::raCancel};
    replace.answer = Answers[(data[0] >> 2) & 3];
    engine::AttachPassDialogs(nullptr, &replace);

    TFolderSet::ReadFolderName(DefinitionFile);
    TFolderSet::ReadDirectories(DefinitionFile);
    TFolderSet::ReadPassword(DefinitionFile);
    TFolderSet set = TFolderSet::Create();
    for (TFolderEntry& entry : set.Folders) {
        AllowedDirectories() = entry.Folder->Directories;
        platform::SetFileOperationHook([](platform::TFileOperation operation,
                                          std::string_view path) {
            if (!IsAllowed(operation, path)) {
                std::fprintf(stderr, "written: %.*s\n", static_cast<int>(path.size()), path.data());
                Abort("a write outside the folder");
            }
            return true;
        });
        entry.Folder->IsEncrypted();
        entry.Folder->Decrypt(Password);
        platform::SetFileOperationHook({});
    }
    if (ReadHostFile(scene.outsideFile) != "outside" || !fs::is_empty(scene.outsideDirectory)) {
        Abort("a write through a link");
    }
    return 0;
}
