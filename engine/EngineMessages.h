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

// Caption "Kolvena - Read error", the text alone.
void ShowReadError(std::string_view text);
// The text, two line breaks, then a folder name or a path.
void ShowReadErrorWithName(std::string_view text, std::string_view name);
// Caption "Kolvena - Write error", laid out like the read error with name.
void ShowWriteErrorWithName(std::string_view text, std::string_view name);
// A file that could not be emptied for removal: a warning with its path.
void ShowCouldNotRemoveFile(std::string_view path);

} // namespace engine
