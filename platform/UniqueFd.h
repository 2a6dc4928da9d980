/*
 * Owns at most one descriptor, with -1 standing for none. A move hands the number over and leaves
 * -1 behind, so exactly one object ends up closing it.
 */
#pragma once

#include <unistd.h>
#include <utility>

namespace platform {

// Owns a file descriptor and closes it when destroyed; move-only.
class TUniqueFd {
public:
    TUniqueFd() = default;
    explicit TUniqueFd(int fd) : fd_(fd) {}
    TUniqueFd(TUniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // Skipping self-assignment keeps Reset from closing the very descriptor that is about to be
    // kept.
    TUniqueFd& operator=(TUniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;
    ~TUniqueFd() { Reset(); }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Setting -1 after the close makes later calls and the destructor do nothing.
    void Reset() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_ = -1;
};

} // namespace platform
