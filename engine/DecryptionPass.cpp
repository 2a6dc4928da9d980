#include "engine/DecryptionPass.h"

#include "engine/AttributeChanges.h"
#include "engine/Checksum.h"
#include "engine/DefinitionFile.h"
#include "engine/DefinitionFileReader.h"
#include "engine/EngineMessages.h"
#include "engine/FixedDrives.h"
#include "engine/GatheredWriter.h"
#include "engine/PassProgress.h"
#include "engine/RestoredFiles.h"
#include "engine/Store.h"
#include "engine/Wipe.h"
#include "platform/Attributes.h"
#include "platform/MessagePump.h"

#include <algorithm>

namespace engine {

TDecryptionPass::TDecryptionPass(TFolder& folder, std::string_view password)
    : folder_(folder), password_(password), progress_(PassProgressDialog()),
      replace_(PassReplaceDialog()) {}

void TDecryptionPass::Run() {
    if (!MayStart()) {
        return;
    }
    progress_.SetCaption("Decrypting...");
    progress_.SetCancelEnabled(true);
    progress_.Show();
    cipher_.emplace(password_);
    if (DecryptDrives()) {
        if (driveDone_ && !Cancelled()) {
            Succeed();
        } else if (Cancelled()) {
            RemoveRestoredFiles();
        }
    }
    restoredFiles_.clear();
    cipher_.reset();
    progress_.Close();
}

bool TDecryptionPass::MayStart() {
    return folder_.IsEncrypted() && folder_.CheckSpaceToDecrypt();
}

// A wrong password leaves the drive not done, which ends the loop.
bool TDecryptionPass::DecryptDrives() {
    for (char drive : FixedDriveLetters()) {
        if (!driveDone_ || Cancelled()) {
            break;
        }
        const std::vector<std::string> directories = folder_.DirectoriesOnDrive(drive);
        if (directories.empty()) {
            continue;
        }
        driveDone_ = false;
        if (!DecryptDrive(drive, directories)) {
            return false;
        }
    }
    return true;
}

bool TDecryptionPass::DecryptDrive(char drive, const std::vector<std::string>& directories) {
    const std::string path = DefinitionFilePath(drive, folder_.FileStem);
    std::optional<platform::TFile> file = platform::TFile::OpenRead(path);
    if (!file) {
        progress_.Close();
        ShowReadError(CouldNotOpenFolder);
        return false;
    }
    checksum_ = 0;
    TDefinitionFileReader reader(*file, [this](std::span<const unsigned char> bytes) {
        checksum_ = AddToChecksum(checksum_, bytes);
    });
    std::optional<std::string> name = reader.ReadTextRecord();
    if (!name) {
        file->Close();
        progress_.Close();
        ShowReadError(CouldNotReadFolderName);
        return false;
    }
    folderName_ = std::move(*name);
    if (!reader.ReadRecordsAfterName()) {
        return EndWithReadError();
    }
    // A crash while the pass that locked or unlocked the folder rewrote its
    // definition files can leave this drive's file plain: its files are
    // plain on disk, and its password record is not under the folder password.
    if (!reader.StoreFollows()) {
        driveDone_ = true;
        return true;
    }
    if (!PasswordMatches(reader)) {
        progress_.Close();
        ShowWrongPassword();
        file->Close();
        AddAttributes(path, platform::faReadOnly);
        return true;
    }
    // Opened before the first restored file, so that its final sync reports
    // every write-back error of the files restored on the drive.
    storeDrives_.emplace_back(drive);
    driveWriteBack_.emplace(storeDrives_.back());
    if (!RestoreStore(reader, directories)) {
        return false;
    }
    if (!Cancelled()) {
        file->Close();
        AddAttributes(path, platform::faReadOnly);
    }
    return true;
}

// The checksum is checked only when every file was restored: a file kept with
// No was read past without being summed.
bool TDecryptionPass::RestoreStore(TDefinitionFileReader& reader,
                                   const std::vector<std::string>& directories) {
    const std::optional<int32_t> fileCount = reader.PeekFileCount();
    if (!fileCount || *fileCount < 0 || !reader.BeginStore(*cipher_)) {
        return EndWithReadError();
    }
    if (*fileCount == 0) {
        driveDone_ = true;
    }
    for (int32_t i = 0; i < *fileCount && !Cancelled(); ++i) {
        if (!RestoreFile(reader, directories)) {
            return false;
        }
    }
    if (Cancelled()) {
        return true;
    }
    const std::optional<std::pair<int32_t, int32_t>> storeEnd = reader.ReadStoreEnd();
    if (!storeEnd) {
        return EndWithReadError();
    }
    if (!skippedFile_ && checksum_ != storeEnd->second) {
        progress_.Close();
        ShowWrongChecksum();
    }
    return true;
}

// A header that does not read back, or whose path lies outside the folder's
// directories on this drive or among the definition files, ends the pass
// before anything is written for it.
bool TDecryptionPass::RestoreFile(TDefinitionFileReader& reader,
                                  const std::vector<std::string>& directories) {
    const std::optional<std::string> text = reader.ReadEntryHeaderText();
    const std::optional<TEntryHeader> header =
        text ? ParseEntryHeaderText(*text) : std::optional<TEntryHeader>();
    const std::string* folderDirectory =
        header ? EnclosingDirectory(header->Path, directories) : nullptr;
    if (folderDirectory == nullptr || LiesInDefinitionDirectory(header->Path)) {
        return EndWithReadError();
    }
    ShowFileInWork(progress_, header->Path, header->Size);
    if (!targetDirectories_.Prepare(*folderDirectory, header->Path)) {
        ShowCouldNotCreateDirectory();
        progress_.Close();
        return false;
    }
    std::optional<platform::TFile> output;
    const platform::TPathLookup target(header->Path);
    if (DecideToWrite(header->Path, target.EntryExists())) {
        restoredFiles_.push_back(header->Path);
        output = CreateRestoredFile(target);
        if (!output) {
            return EndWithWriteError(header->Path);
        }
    }
    if (!RestoreData(reader, *header, output ? &*output : nullptr)) {
        return false;
    }
    if (output) {
        output->SetDosTime(header->Time);
        output->SetAttributes(RestoredAttributes(header->Attributes));
        output->Close();
    }
    driveDone_ = true;
    return true;
}

// The data of a file that is not written is read past without being summed.
// What was deciphered before a pass ends early is written out as well, so the
// file holds every chunk restored until then.
bool TDecryptionPass::RestoreData(TDefinitionFileReader& reader, const TEntryHeader& header,
                                  platform::TFile* output) {
    std::optional<TGatheredWriter> writer;
    if (output != nullptr) {
        writer.emplace(*output, *driveWriteBack_, writeMemory_);
    }
    for (int32_t remaining = header.Size; remaining > 0 && !Cancelled();) {
        AdvanceGauge(progress_);
        const size_t chunk =
            std::min(TWorkingBuffer::Size, PaddedToBlock(static_cast<size_t>(remaining)));
        if (!reader.ReadDataChunk(chunk)) {
            return writer && !writer->Flush() ? EndWithWriteError(header.Path) : EndWithReadError();
        }
        const size_t count = std::min(chunk, static_cast<size_t>(remaining));
        if (writer && !writer->Append(reader.TakeDataChunk(count))) {
            return EndWithWriteError(header.Path);
        }
        platform::ProcessMessages();
        remaining -= static_cast<int32_t>(count);
    }
    return !writer || writer->Flush() || EndWithWriteError(header.Path);
}

// The files restored so far stay, and so do the stores.
bool TDecryptionPass::EndWithReadError() {
    progress_.SetCancelRequested(true);
    progress_.Close();
    ShowReadErrorWithName(ErrorReadingFromFolder, folderName_);
    return false;
}

bool TDecryptionPass::EndWithWriteError(std::string_view path) {
    progress_.SetCancelRequested(true);
    progress_.Close();
    ShowWriteErrorWithName(ErrorWritingToFile, path);
    return false;
}

bool TDecryptionPass::PasswordMatches(TDefinitionFileReader& reader) const {
    std::string stored = reader.DecipherPassword(*cipher_);
    const bool matches = stored == password_;
    WipeString(stored);
    return matches;
}

bool TDecryptionPass::DecideToWrite(const std::string& path, bool exists) {
    replace_.SetFileName(TFolder::SplitPath(path).FileName);
    if (!askReplace_ || !exists) {
        return true;
    }
    switch (replace_.Ask()) {
    case raCancel:
        progress_.SetCancelRequested(true);
        return false;
    case raYesToAll:
        askReplace_ = false;
        return true;
    case raNo:
        skippedFile_ = true;
        return false;
    default:
        return true;
    }
}

// The stores are dropped only once every restored file and every directory
// made for one is on the disk. A pass that found no store at all checked no
// password: the state is read again instead.
void TDecryptionPass::Succeed() {
    if (storeDrives_.empty()) {
        folder_.LockState = lsUnknown;
        return;
    }
    for (platform::TFileSystemSync& drive : storeDrives_) {
        if (!drive.Sync()) {
            ShowWriteErrorWithName(ErrorWritingToFolder, folder_.Name);
            return;
        }
    }
    folder_.LockState = lsPlain;
    folder_.SetPassword(password_);
    if (!folder_.SaveDefinitionFiles()) {
        folder_.LockState = lsUnknown;
    }
}

void TDecryptionPass::RemoveRestoredFiles() {
    ShowCleaning(progress_, restoredFiles_.empty()
                                ? std::nullopt
                                : std::optional(static_cast<int>(restoredFiles_.size()) - 1));
    for (const std::string& path : restoredFiles_) {
        AdvanceGauge(progress_);
        TFolder::RemoveFile(path);
        platform::ProcessMessages();
    }
}

} // namespace engine
