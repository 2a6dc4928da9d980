#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TBlowfish;
namespace engine {
class TWorkingBuffer;
class TEncryptionPass;
class TDecryptionPass;
} // namespace engine

// Whether a folder's files are held in the encrypted stores of its definition
// files. lsUnknown: not read yet, or the reading failed.
enum TLockState : uint8_t { lsUnknown = 0, lsEncrypted = 1, lsPlain = 2 };

// A path cut at its last backslash, for the labels of the pass dialogs.
struct TPathParts {
    std::string_view Directory;
    std::string_view FileName;
};

// One protected folder: a name, a password and directories on fixed drives
// whose files are locked and unlocked together. Its definition lives on the
// disks, one definition file per fixed drive that holds its directories, all
// of them named after its file stem.
//
// Directories are absolute paths "X:\dir" with an upper-case drive letter, no
// drive root and no trailing backslash; strings are bytes, and records on disk
// hold 255 bytes of them.
class TFolder {
public:
    // A folder without a password or directories, lock state unknown; an empty
    // stem gets one drawn when the folder first needs it.
    TFolder(std::string_view name, std::string_view fileStem);
    // Wipes the password.
    ~TFolder();
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;

    // A copy with the same name, stem, lock state, password and directories;
    // SavedAttributes belong to one encryption pass and are not copied.
    std::unique_ptr<TFolder> Clone() const;

    void SetName(std::string_view name);
    // Changes nothing while the folder is encrypted: its stores are enciphered
    // under the password they were written with.
    void SetPassword(std::string_view password);

    // Appends the folder's directories to `list`.
    void GetDirectories(std::vector<std::string>& list) const;
    void SetDirectories(const std::vector<std::string>& list);
    // Duplicates are not refused here; whoever adds checks Overlaps first.
    void AddDirectory(std::string_view path);
    // Removes the first directory equal to `path`, letter case ignored.
    void RemoveDirectory(std::string_view path);
    // The directories whose first character is `drive`, in list order.
    std::vector<std::string> DirectoriesOnDrive(char drive) const;
    // True when `path` and one of the directories are equal or lie inside one
    // another: C:\DATA overlaps C:\DATA\OLD, not C:\DATA2 nor c:\data.
    bool Overlaps(std::string_view path) const;

    // The lock state, read from the definition files when it is still
    // unknown: encrypted when any of them holds a store. The first existing
    // one is read first; the others count because a crash while they were
    // being rewritten can leave a store behind a plain first file. A folder
    // without a stem has never been written: it gets a stem and is plain. A
    // failed reading shows its message, leaves the state unknown (read again
    // at the next query) and counts as not encrypted.
    bool IsEncrypted();

    // Locks the folder: every file of its directory trees goes enciphered into
    // the store of its drive's definition file, and only when every store is
    // complete and on the disk are the plain files deleted. A failure or a
    // cancel undoes the pass. Does nothing for an encrypted folder, one whose
    // lock state cannot be read, or one whose pass is running already.
    void Encrypt();
    // Unlocks the folder with the password the user entered: restores every
    // stored file, and once all are on the disk, rewrites the definition files
    // in the plain layout. Does nothing unless the folder is encrypted and no
    // pass of it is running.
    void Decrypt(std::string_view password);
    // Whether every fixed drive has more free space than the files directly in
    // the folder's directories on it need; shows which drive has not.
    bool CheckSpaceToEncrypt() const;
    // Whether every fixed drive has more free space than the folder's
    // definition file on it takes; shows which drive has not.
    bool CheckSpaceToDecrypt() const;

    // "C:\A\B.TXT" -> "C:\A" and "B.TXT".
    static TPathParts SplitPath(std::string_view path);
    // The first `count` components of a path, each with its backslash:
    // ("C:\A\B", 2) -> "C:\A"; empty when it has fewer backslashes.
    static std::string PathPrefix(std::string_view path, int count);
    // Creates every missing directory of a path that ends with a backslash,
    // the drive root excepted; new ones are for the owner only. False at the
    // first that neither exists nor can be made.
    static bool CreatePath(std::string_view directory);

    // Writes the plain definition file on every fixed drive that holds
    // directories of the folder and removes the folder's definition files from
    // the other fixed drives. Writes nothing for an encrypted folder, nor while
    // an existing definition file of the folder cannot be read: it might hold
    // an encrypted store. Stops at the first drive that fails, with a message.
    void Save();
    // Removes the folder's definition file from every fixed drive.
    void DeleteDefinitionFiles() const;
    // Empties and deletes one file; a file that cannot be emptied is reported.
    static void RemoveFile(std::string_view path);
    // The definition file on the drive of the first directory that has one;
    // when none has, the path for the last directory; empty without directories.
    std::string FindDefinitionFile() const;
    // A stem, 100000 to 165534, that no definition file on a fixed drive uses.
    // The caller stores it.
    static std::string NewFileStem();
    static bool FileStemInUse(std::string_view stem);

    std::string Name;
    std::string FileStem;
    std::string Password;
    std::vector<std::string> Directories;
    // The attribute words the files stored by an encryption pass had before
    // it, in the order stored.
    std::vector<uint32_t> SavedAttributes;
    TLockState LockState = lsUnknown;

private:
    friend class engine::TEncryptionPass;
    friend class engine::TDecryptionPass;

    // Whether a definition file holds a store after its records; nullopt,
    // with a message shown, when one cannot be read.
    std::optional<bool> ReadWhetherStoreFollows() const;
    std::optional<bool> ReadWhetherStoreFollows(std::string_view path) const;
    bool HasUnreadableDefinitionFile() const;
    // Save, with whether every drive was written.
    bool SaveDefinitionFiles();
    bool WriteDefinitionFile(char drive, const std::vector<std::string>& directories,
                             const TBlowfish& cipher, engine::TWorkingBuffer& buffer);
    void RemoveDefinitionFile(char drive) const;

    // A pass dispatches window messages while it runs, and one of them may ask
    // for another pass of the same folder.
    bool passRunning_ = false;
};
