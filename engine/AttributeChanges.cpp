/*
 * Reads an entry's attribute word, sets or clears the given bits and writes the word back, leaving
 * the others as they were; both public functions share one read-change-write helper.
 */
#include "engine/AttributeChanges.h"

#include "platform/Attributes.h"

namespace engine {

namespace {

template <typename Change> bool ChangeAttributes(std::string_view path, Change change) {
    const uint32_t attributes = platform::GetFileAttributes(path);
    // The && stops before any write when the read fails, so a missing entry is left alone.
    return attributes != platform::INVALID_FILE_ATTRIBUTES &&
           platform::SetFileAttributes(path, change(attributes));
}

} // namespace

bool AddAttributes(std::string_view path, uint32_t bits) {
    return ChangeAttributes(path, [bits](uint32_t attributes) { return attributes | bits; });
}

bool ClearAttributes(std::string_view path, uint32_t bits) {
    return ChangeAttributes(path, [bits](uint32_t attributes) { return attributes & ~bits; });
}

} // namespace engine
