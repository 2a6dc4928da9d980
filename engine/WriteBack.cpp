/*
 * Counts bytes written and calls the start function once every 4 MiB.
 */
#include "engine/WriteBack.h"

namespace engine {

void TWriteBackPacer::Written(size_t count) {
    sinceLastStart_ += count;
    if (sinceLastStart_ >= Step) {
        start_();
        sinceLastStart_ = 0;
    }
}

} // namespace engine
