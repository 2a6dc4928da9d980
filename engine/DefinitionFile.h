#pragma once

#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Where a folder's definition files lie and how their records are laid out.
// Every fixed drive that holds directories of a folder has one definition file,
// X:\KOLVENA.DIR\<stem>.FLD:
//
//   offset      size   record
//   0           256    name: length byte, the name, zero fill
//   256         4      directory count c, signed, little-endian
//   260         256c   the folder's directories on this drive, laid out like the name
//   260 + 256c  16     password: length byte, the password, zero fill; enciphered
//   276 + 256c  ...    the encrypted store, only while the folder is encrypted
//
// The password record is enciphered under the definition file key while the
// files are plain, and under the folder password while they are in the store.
namespace engine {

inline constexpr size_t TextRecordSize = 256;
inline constexpr size_t CountSize = 4;
inline constexpr size_t PasswordRecordSize = 16;
// The cipher's buffer routines take the index of the last 32-bit word. Blocks
// are enciphered one by one, so the record's two blocks alone come out as they
// would within the whole working buffer.
inline constexpr unsigned PasswordRecordLastWord = PasswordRecordSize / 4 - 1;

// "X:\KOLVENA.DIR"
std::string DefinitionDirectory(char drive);
// "X:\KOLVENA.DIR\<stem>.FLD"
std::string DefinitionFilePath(char drive, std::string_view stem);
// The pattern that finds the definition files of a drive.
std::string DefinitionFilePattern(char drive);
// The stem of a definition file's name: the text before its first full stop.
std::string_view FileStemOfName(std::string_view fileName);

// Makes sure the drive's definition directory exists (a new one is for the
// owner only, and its entry in the root is flushed) and marks it hidden; false
// when it does not exist afterwards or a new one could not be flushed.
bool EnsureDefinitionDirectory(char drive);

// Writes a definition file anew: `writeContent` fills a temporary file beside
// it, which is flushed, made read-only and renamed over the old file, so that
// a crash leaves either the old file or the new one. The file is readable by
// its owner only, since a plain definition file holds the folder password
// under a key every copy of the program knows. False when any step fails; the
// old file is then untouched and the temporary file gone.
bool RewriteDefinitionFile(char drive, std::string_view stem,
                           const std::function<bool(platform::TFile&)>& writeContent);

} // namespace engine
