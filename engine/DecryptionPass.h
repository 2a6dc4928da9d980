#pragma once

#include "cipher/Blowfish.h"
#include "engine/Folder.h"
#include "engine/GatheredWriter.h"
#include "engine/PassDialogs.h"
#include "engine/RestoredFiles.h"
#include "engine/WriteBack.h"
#include "platform/FileSystemSync.h"
#include "platform/Files.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TDefinitionFileReader;
struct TEntryHeader;

// One decryption pass of a folder (TFolder::Decrypt runs it). For each fixed
// drive that holds directories of the folder, the password is checked against
// the drive's definition file and every file of its store is restored; a
// drive whose definition file has the plain layout has its files plain on disk
// already and is passed over. Only when every drive is done and every restored
// file is on the disk are the definition files rewritten in the plain layout,
// which drops the stores. Until then the stores stay as they are.
class TDecryptionPass {
public:
    TDecryptionPass(TFolder& folder, std::string_view password);

    void Run();

private:
    bool MayStart();
    // Each of these returns false once the pass has ended, its message shown.
    bool DecryptDrives();
    bool DecryptDrive(char drive, const std::vector<std::string>& directories);
    bool RestoreStore(TDefinitionFileReader& reader, const std::vector<std::string>& directories);
    bool RestoreFile(TDefinitionFileReader& reader, const std::vector<std::string>& directories);
    bool RestoreData(TDefinitionFileReader& reader, const TEntryHeader& header,
                     platform::TFile* output);
    bool EndWithReadError();
    bool EndWithWriteError(std::string_view path);

    bool PasswordMatches(TDefinitionFileReader& reader) const;
    // Asks before an entry that `exists` is replaced; whether the file is
    // written.
    bool DecideToWrite(const std::string& path, bool exists);
    void Succeed();
    void RemoveRestoredFiles();
    bool Cancelled() const { return progress_.CancelRequested(); }

    TFolder& folder_;
    std::string_view password_;
    TProgressDialog& progress_;
    TReplaceDialog& replace_;
    // Keyed with the password entered while the stores are read.
    std::optional<TBlowfish> cipher_;
    // The files the pass has created, in order.
    std::vector<std::string> restoredFiles_;
    TTargetDirectories targetDirectories_;
    // The file systems of the drives whose store the password opened.
    std::deque<platform::TFileSystemSync> storeDrives_;
    // Starts the write-back of the drive being restored as its files grow.
    std::optional<TWriteBackPacer> driveWriteBack_;
    // What each restored file is written through.
    TWipedSlots writeMemory_{1, TGatheredWriter::PieceSize};
    // The name record of the definition file being read, for messages.
    std::string folderName_;
    int32_t checksum_ = 0;
    bool askReplace_ = true;
    bool skippedFile_ = false;
    // Clear while a drive is read; set once its store is empty or a file of
    // it has been handled, or when its files are plain already.
    bool driveDone_ = true;
};

} // namespace engine
