/*
 * Asks the platform about each letter A to Z and keeps the fixed ones, so the result ascends.
 */
#include "engine/FixedDrives.h"

#include "platform/Drives.h"

namespace engine {

std::vector<char> FixedDriveLetters() {
    std::vector<char> letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (platform::IsFixedDrive(letter)) {
            letters.push_back(letter);
        }
    }
    return letters;
}

} // namespace engine
