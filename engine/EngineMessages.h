#pragma once

#include <string_view>

// The folder engine reports failures where they happen, in message boxes owned
// by the main window; callers learn the outcome from the folder's state and
// the disk.
namespace engine {

inline constexpr std::string_view CouldNotOpenFolder = "Could not open the folder";
inline constexpr std::string_view CouldNotReadFolderName = "Could not read the name of the folder.";
inline constexpr std::string_view CouldNotReadFromFolder = "Could not read from the folder";
inline constexpr std::string_view ErrorReadingFromFolder = "Error when reading from the folder";
inline constexpr std::string_view ErrorWritingToFolder = "Error when writing to the folder";
inline constexpr std::string_view ErrorReadingFromFile = "Error when reading from the file";
inline constexpr std::string_view ErrorWritingToFile = "Error when writing to the file";

// Why the encryption pass refuses to store a file; shown with its path.
inline constexpr std::string_view FileTooLarge =
    "The file is too large to be encrypted: a file of 2 GB or more cannot be stored.";
inline constexpr std::string_view PathTooLong =
    "The path of the file is too long to be encrypted: it cannot be stored with its name.";
inline constexpr std::string_view NameWithBackslash =
    "The name of the file holds a backslash, so the file cannot be encrypted.";

// Caption "Kolvena - Read error", the text alone.
void ShowReadError(std::string_view text);
// The text, two line breaks, then a folder name or a path.
void ShowReadErrorWithName(std::string_view text, std::string_view name);
// Caption "Kolvena - Write error", laid out like the read error with name.
void ShowWriteErrorWithName(std::string_view text, std::string_view name);
// A file that could not be emptied for removal: a warning with its path.
void ShowCouldNotRemoveFile(std::string_view path);

// The messages of the encryption and decryption passes.
// Caption "Kolvena - Error": a file the store cannot hold, and why.
void ShowUnstorableFile(std::string_view reason, std::string_view path);
// A directory of the folder that the encryption pass cannot find.
void ShowMissingDirectory(std::string_view directory, std::string_view folderName);
void ShowNotEnoughSpace(char drive);
void ShowSomeFilesNotRemoved();
void ShowWrongPassword();
void ShowWrongChecksum();
void ShowCouldNotCreateDirectory();

} // namespace engine
