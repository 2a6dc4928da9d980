#pragma once

#include "cipher/Blowfish.h"
#include "engine/Folder.h"
#include "engine/PassDialogs.h"
#include "engine/ReadAhead.h"
#include "engine/TreeWalk.h"
#include "engine/WorkingBuffer.h"
#include "platform/Files.h"
#include "platform/Find.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class TRecordWriter;

// One encryption pass of a folder (TFolder::Encrypt runs it). For each fixed
// drive that holds directories of the folder, the drive's definition file is
// written anew in the encrypted layout, through a temporary file that is
// flushed and renamed into place; only when every drive's store is on the disk
// are the stored files deleted. A failure or a cancel before that rewrites the
// definition files in the plain layout and gives the files back their
// attributes.
class TEncryptionPass {
public:
    explicit TEncryptionPass(TFolder& folder);

    void Run();

    enum class TFailure { None, Write, Read };
    struct TStored {
        int32_t count;
        TFailure failure;
    };
    // Stores the tree of one directory with `writer`: the files directly in
    // it, then each walked subdirectory the same way. A directory that cannot
    // be found is reported and cancels the pass. A write failure concerns the
    // definition file, a read failure the file being stored.
    TStored EncryptDirectory(TRecordWriter& writer, const std::string& directory);

private:
    bool MayStart();
    void StoreDrives();
    void StoreDrive(char drive, const std::vector<std::string>& directories);
    bool WriteStore(platform::TFile& file, const std::vector<std::string>& directories);
    TStored EncryptTree(TRecordWriter& writer, const std::string& directory);
    TFailure StoreFile(TRecordWriter& writer, const std::string& directory,
                       const platform::TSearchRec& found);
    void MakeReadOnlyWhileStored(platform::TFile& file, const std::string& path);
    TFailure StoreData(TRecordWriter& writer, platform::TFile& file, int32_t size);
    void ReportFailure();
    void Undo();
    void DeleteStoredFiles();
    bool Cancelled() const { return progress_.CancelRequested(); }

    TFolder& folder_;
    TProgressDialog& progress_;
    // Keyed with the folder password while the stores are written.
    std::optional<TBlowfish> cipher_;
    TWorkingBuffer buffer_;
    TTreeListings listings_;
    // What each stored file is read ahead through.
    TWipedSlots readAheadMemory_{1, TReadAhead::PieceSize};
    // The checksum of the definition file being written.
    int32_t checksum_ = 0;
    // The files whose entry headers have been written, in order; their former
    // attributes are the folder's SavedAttributes.
    std::vector<std::string> storedFiles_;
    std::string currentFile_;
    TFailure failure_ = TFailure::None;
    bool removalFailed_ = false;
};

} // namespace engine
