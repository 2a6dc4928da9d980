/*
 * Builds the word from the status: permission bits shifted to bit 16, read-only from the owner
 * write bit, the directory bit, and hidden, system and archive from user.DOSATTRIB.
 */
#include "platform/AttributeWord.h"

#include "platform/Attributes.h"
#include "platform/DosAttribXattr.h"

namespace platform {

uint32_t AttributeWord(const TWordTarget& target, const struct stat& status) {
    const bool isDirectory = S_ISDIR(status.st_mode);
    // Mode 0644 gives 0x01A40000 together with faPermissionsPresent.
    uint32_t word = faPermissionsPresent | ((status.st_mode & 07777u) << kPermissionsShift);
    if ((status.st_mode & S_IWUSR) == 0) {
        word |= faReadOnly;
    }
    if (isDirectory) {
        word |= faDirectory;
    }
    const std::optional<uint32_t> kept = ReadDosAttrib(target);
    const uint32_t defaultBits = isDirectory ? 0 : faArchive;
    // Only hidden, system and archive are taken from the extended attribute.
    return word | (kept.value_or(defaultBits) & (faHidden | faSysFile | faArchive));
}

} // namespace platform
