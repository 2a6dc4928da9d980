#pragma once

#include "EngineTest.h"
#include "engine/PassDialogs.h"
#include "platform/Attributes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A progress dialog that records what the passes show on it, one line per
// call ("caption Encrypting...", "file A.TXT", "progress 1", ...), and presses
// Cancel when a chosen file name is shown.
class TFakeProgress : public engine::TProgressDialog {
public:
    void SetCaption(std::string_view caption) override;
    void SetCancelEnabled(bool enabled) override;
    void Show() override;
    void SetFileName(std::string_view fileName) override;
    void SetDirectory(std::string_view directory) override;
    int GaugeProgress() const override { return progress_; }
    void SetGaugeProgress(int progress) override;
    void SetGaugeMaximum(int maximum) override;
    bool CancelRequested() const override { return cancelRequested_; }
    void SetCancelRequested(bool requested) override { cancelRequested_ = requested; }
    void Close() override;

    // What a click on Cancel does.
    void PressCancel() { cancelRequested_ = true; }

    std::vector<std::string> log;
    std::string cancelAtFile;

private:
    bool cancelRequested_ = false;
    int progress_ = 0;
};

// A replace question answered from a script, then with `otherwise`; it keeps
// the names it was asked about.
class TFakeReplace : public engine::TReplaceDialog {
public:
    void SetFileName(std::string_view fileName) override { fileName_ = fileName; }
    int Ask() override;

    std::deque<int> answers;
    int otherwise = engine::raYes;
    std::vector<std::string> asked;

private:
    std::string fileName_;
};

// The state of one file that a round trip must give back.
struct TFileState {
    std::string content;
    uint32_t attributes; // permission bits included
    uint32_t time;       // DOS date and time
    bool operator==(const TFileState&) const = default;
};
void PrintTo(const TFileState& state, std::ostream* out);
// By Windows path.
using TFileStates = std::map<std::string, TFileState>;

// An attribute word with permission bits: read-only follows the owner's
// write permission, as the platform layer reports it.
uint32_t Word(unsigned mode, uint32_t bits = platform::faArchive);
// 20 January 1997, 12:30:00.
inline constexpr uint32_t SomeDosTime = 573858752;

// One entry of a store composed in a test: the header text and the file's bytes.
struct TStoredFile {
    std::string headerText;
    std::string content;
};
// A definition file in the encrypted layout as the store's rules lay it out,
// with the checksum they give unless one is named.
std::string StoreBytes(std::string_view name, const std::vector<std::string>& directories,
                       std::string_view password, const std::vector<TStoredFile>& files,
                       std::optional<int32_t> checksum = std::nullopt);
// Bytes enciphered block by block; the size is a multiple of 8.
std::string Enciphered(std::string plain, std::string_view key);

inline constexpr platform::HWND ApplicationWindowHandle = 0x4157;

// The engine fixture with fake dialogs attached, an application window that
// owns boxes, and the message pump reset afterwards.
class PassTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path HostOf(std::string_view windowsPath) const;
    // Writes a file, creating its directories, and sets its time and attributes.
    void MakeFile(std::string_view path, std::string_view content, uint32_t attributes = Word(0644),
                  uint32_t time = SomeDosTime) const;
    // Every regular file below a directory (symbolic links left out).
    TFileStates FilesBelow(std::string_view directory) const;
    // Puts a definition file in place of the one there, whatever its mode.
    void ReplaceDefinitionFile(char drive, std::string_view stem, std::string_view bytes) const;
    // A folder in the plain state, its definition files written.
    std::unique_ptr<TFolder> SavedFolder(std::vector<std::string> directories,
                                         std::string_view password = "secret") const;

    TFakeProgress progress;
    TFakeReplace replace;
};
