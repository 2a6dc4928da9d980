/*
 * Keeps one installed pump in a function-local static; ProcessMessages calls it when set and
 * otherwise does nothing.
 */
#include "platform/MessagePump.h"

#include <utility>

namespace platform {

namespace {

std::function<void()>& InstalledPump() {
    static std::function<void()> pump;
    return pump;
}

} // namespace

void ProcessMessages() {
    const std::function<void()>& pump = InstalledPump();
    if (pump) {
        pump();
    }
}

void SetMessagePump(std::function<void()> pump) {
    InstalledPump() = std::move(pump);
}

} // namespace platform
