#include "engine/EncryptionPass.h"

#include "engine/Checksum.h"
#include "engine/DefinitionFile.h"
#include "engine/EngineMessages.h"
#include "engine/FixedDrives.h"
#include "engine/PassProgress.h"
#include "engine/ReadAhead.h"
#include "engine/RecordWriter.h"
#include "engine/Store.h"
#include "engine/TreeWalk.h"
#include "platform/Attributes.h"
#include "platform/MessagePump.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Zero-fills the rest of the last block of a chunk of `count` bytes, the only
// part of the working buffer that a chunk uses beyond its data; returns the
// chunk's padded size.
size_t ZeroPadded(TWorkingBuffer& buffer, size_t count) {
    const size_t padded = PaddedToBlock(count);
    std::memset(buffer.Data() + count, 0, padded - count);
    return padded;
}

// Files deleted in one batch, between two looks at the window messages.
constexpr size_t DeletedAtOnce = 256;

} // namespace

TEncryptionPass::TEncryptionPass(TFolder& folder)
    : folder_(folder), progress_(PassProgressDialog()) {}

void TEncryptionPass::Run() {
    folder_.SavedAttributes.clear();
    if (!MayStart()) {
        return;
    }
    progress_.SetCaption("Encrypting...");
    progress_.SetCancelEnabled(true);
    progress_.Show();
    cipher_.emplace(folder_.Password);
    StoreDrives();
    if (Cancelled()) {
        Undo();
    } else {
        DeleteStoredFiles();
    }
    storedFiles_.clear();
    cipher_.reset();
    if (removalFailed_) {
        ShowSomeFilesNotRemoved();
    }
    progress_.Close();
}

// A lock state that cannot be read may hide a store that the pass would
// overwrite. Files the store cannot hold are refused before anything changes.
bool TEncryptionPass::MayStart() {
    return !folder_.IsEncrypted() && !folder_.HasUnreadableDefinitionFile() &&
           folder_.CheckSpaceToEncrypt() &&
           !ShowFirstUnstorableFile(folder_.Directories, listings_);
}

void TEncryptionPass::StoreDrives() {
    for (char drive : FixedDriveLetters()) {
        if (Cancelled()) {
            return;
        }
        const std::vector<std::string> directories = folder_.DirectoriesOnDrive(drive);
        if (directories.empty()) {
            continue;
        }
        StoreDrive(drive, directories);
        if (failure_ != TFailure::None) {
            ReportFailure();
            return;
        }
    }
}

// The plain definition file stays in place until the store has been written
// and flushed beside it. A definition directory that cannot be made fails the
// pass: the drive's files would otherwise stay plain in a locked folder.
void TEncryptionPass::StoreDrive(char drive, const std::vector<std::string>& directories) {
    if (!EnsureDefinitionDirectory(drive)) {
        failure_ = TFailure::Write;
        return;
    }
    if (folder_.FileStem.empty()) {
        folder_.FileStem = TFolder::NewFileStem();
    }
    const bool written = RewriteDefinitionFile(drive, folder_.FileStem, [&](platform::TFile& file) {
        return WriteStore(file, directories);
    });
    if (!written && failure_ == TFailure::None && !Cancelled()) {
        failure_ = TFailure::Write;
    }
}

// False when the store is not complete: a failure, or a cancel.
bool TEncryptionPass::WriteStore(platform::TFile& file,
                                 const std::vector<std::string>& directories) {
    checksum_ = 0;
    TRecordWriter writer(file, buffer_, [this](std::span<const unsigned char> bytes) {
        checksum_ = AddToChecksum(checksum_, bytes);
    });
    if (!WriteDefinitionRecords(writer, folder_.Name, directories, folder_.Password, *cipher_)) {
        failure_ = TFailure::Write;
        return false;
    }
    writer.BeginStore(*cipher_);
    int32_t fileCount = 0;
    for (const std::string& directory : directories) {
        if (Cancelled()) {
            return false;
        }
        const TStored stored = EncryptDirectory(writer, directory);
        if (stored.failure != TFailure::None) {
            failure_ = stored.failure;
            return false;
        }
        fileCount += stored.count;
    }
    if (Cancelled()) {
        return false;
    }
    if (!writer.WriteStoreEnd(fileCount, checksum_)) {
        failure_ = TFailure::Write;
        return false;
    }
    return true;
}

TEncryptionPass::TStored TEncryptionPass::EncryptDirectory(TRecordWriter& writer,
                                                           const std::string& directory) {
    if (!IsWalkedDirectory(directory)) {
        ShowMissingDirectory(directory, folder_.Name);
        progress_.SetCancelRequested(true);
    }
    return EncryptTree(writer, directory);
}

// The subdirectories come from the listing of their parent, which showed them
// walked already.
TEncryptionPass::TStored TEncryptionPass::EncryptTree(TRecordWriter& writer,
                                                      const std::string& directory) {
    const TWalkedEntries& entries = listings_.EntriesToWalk(directory);
    TStored stored{0, TFailure::None};
    for (const platform::TSearchRec& found : entries.files) {
        if (Cancelled()) {
            break;
        }
        stored.failure = StoreFile(writer, directory, found);
        if (stored.failure != TFailure::None) {
            return stored;
        }
        ++stored.count;
    }
    for (const platform::TSearchRec& subdirectory : entries.subdirectories) {
        if (Cancelled()) {
            break;
        }
        const TStored inner = EncryptTree(writer, ChildPath(directory, subdirectory.Name));
        if (inner.failure != TFailure::None) {
            return inner;
        }
        stored.count += inner.count;
    }
    return stored;
}

// The file's attributes are read and set on the file opened for storing, not
// looked up by its path again.
TEncryptionPass::TFailure TEncryptionPass::StoreFile(TRecordWriter& writer,
                                                     const std::string& directory,
                                                     const platform::TSearchRec& found) {
    const TEntryHeader header = StoredEntryHeader(directory, found);
    const std::string headerText = EntryHeaderText(header);
    currentFile_ = header.Path;
    // It was checked before the pass began; it may have changed since.
    if (found.Size > LargestStoredSize || headerText.size() > LongestHeaderText) {
        return TFailure::Read;
    }
    ShowFileInWork(progress_, header.Path, header.Size);
    if (!writer.WriteEntryHeader(headerText)) {
        return TFailure::Write;
    }
    std::optional<platform::TFile> file = platform::TFile::OpenRead(header.Path);
    if (!file) {
        return TFailure::Read;
    }
    MakeReadOnlyWhileStored(*file, header.Path);
    return StoreData(writer, *file, header.Size);
}

// The file is read-only while it is stored, so that it is not changed behind
// the pass's back by the usual means. The word just saved is the file's own,
// so read-only is added to it without reading it again.
void TEncryptionPass::MakeReadOnlyWhileStored(platform::TFile& file, const std::string& path) {
    const uint32_t attributes = file.Attributes();
    folder_.SavedAttributes.push_back(attributes);
    storedFiles_.push_back(path);
    if (attributes != platform::INVALID_FILE_ATTRIBUTES) {
        file.SetAttributes(attributes | platform::faReadOnly);
    }
}

// Exactly the size the header holds is stored: a file that has become shorter
// or longer since it was listed is a read failure, since its entry would not
// read back. The file is read ahead in pieces larger than a chunk.
TEncryptionPass::TFailure TEncryptionPass::StoreData(TRecordWriter& writer, platform::TFile& file,
                                                     int32_t size) {
    TReadAhead input(file, readAheadMemory_);
    for (int32_t remaining = size; remaining > 0 && !Cancelled();) {
        const size_t chunk = std::min<size_t>(static_cast<size_t>(remaining), TWorkingBuffer::Size);
        if (!input.ReadExact(buffer_.Data(), chunk)) {
            return TFailure::Read;
        }
        AdvanceGauge(progress_);
        if (!writer.WriteDataChunk(ZeroPadded(buffer_, chunk))) {
            return TFailure::Write;
        }
        remaining -= static_cast<int32_t>(chunk);
        platform::ProcessMessages();
    }
    if (!Cancelled() && !input.AtEnd()) {
        return TFailure::Read;
    }
    return TFailure::None;
}

void TEncryptionPass::ReportFailure() {
    progress_.SetCancelRequested(true);
    progress_.Close();
    if (failure_ == TFailure::Write) {
        ShowWriteErrorWithName(ErrorWritingToFolder, folder_.Name);
    } else {
        ShowReadErrorWithName(ErrorReadingFromFile, currentFile_);
    }
}

// The plain definition files drop every store written so far. When one of
// them cannot be written, the disk no longer matches the state in memory:
// it is read again at the next query.
void TEncryptionPass::Undo() {
    if (!folder_.SaveDefinitionFiles()) {
        folder_.LockState = lsUnknown;
    }
    for (size_t i = 0; i < storedFiles_.size(); ++i) {
        platform::SetFileAttributes(storedFiles_[i], folder_.SavedAttributes[i]);
    }
}

// Every store is on the disk by now. A read-only file is deleted all the same;
// one that cannot be deleted loses its attributes and is emptied instead, so
// that its plain content does not stay beside its stored copy. The files are
// deleted a batch at a time, several at once (see DeleteFiles).
void TEncryptionPass::DeleteStoredFiles() {
    ShowCleaning(progress_, storedFiles_.empty() ? 1 : static_cast<int>(storedFiles_.size()) - 1);
    const std::span<const std::string> files(storedFiles_);
    for (size_t first = 0; first < files.size(); first += DeletedAtOnce) {
        const std::span<const std::string> batch =
            files.subspan(first, std::min(DeletedAtOnce, files.size() - first));
        const std::vector<bool> deleted = platform::DeleteFiles(batch);
        for (size_t i = 0; i < batch.size(); ++i) {
            AdvanceGauge(progress_);
            if (!deleted[i]) {
                removalFailed_ = true;
                platform::SetFileAttributes(batch[i], 0);
                TFolder::RemoveFile(batch[i]);
            }
        }
        platform::ProcessMessages();
    }
    folder_.LockState = lsEncrypted;
}

} // namespace engine
