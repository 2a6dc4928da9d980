#include "platform/AsciiCase.h"
#include "platform/AttributeWord.h"
#include "platform/Attributes.h"
#include "platform/BackgroundFlush.h"
#include "platform/DosTime.h"
#include "platform/FileOperationGate.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace platform {

namespace {

// O_NONBLOCK keeps the open of a FIFO from waiting for its other end; it has no
// effect on the regular files that are all this class accepts.
std::optional<TUniqueFd> OpenRegularFile(const std::string& hostPath, int flags, mode_t mode,
                                         struct stat& status) {
    TUniqueFd fd(::open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode));
    if (!fd.IsOpen() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return fd;
}

// Repeats a read or write until `count` bytes have moved, the end of the file is
// reached or an error other than an interruption occurs; returns the bytes moved.
template <typename Transfer> size_t TransferFully(size_t count, Transfer transfer) {
    size_t total = 0;
    while (total < count) {
        const ssize_t moved = transfer(total);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved <= 0) {
            break;
        }
        total += static_cast<size_t>(moved);
    }
    return total;
}

bool IsProgramName(std::string_view path) {
    return EndsWithIgnoringCase(path, ".exe") || EndsWithIgnoringCase(path, ".com");
}

} // namespace

std::optional<TFile> TFile::OpenRead(std::string_view path) {
    const std::optional<std::string> host = HostPath(path);
    struct stat status {};
    std::optional<TUniqueFd> fd = host ? OpenRegularFile(*host, O_RDONLY, 0, status) : std::nullopt;
    if (!fd) {
        return std::nullopt;
    }
    return TFile(std::move(*fd), path);
}

std::optional<TFile> TFile::Create(std::string_view path, unsigned mode) {
    return CreateAt(path, MayProceed(TFileOperation::Create, path) ? HostPath(path) : std::nullopt,
                    mode);
}

std::optional<TFile> TFile::Create(const TPathLookup& target, unsigned mode) {
    return CreateAt(target.path_,
                    MayProceed(TFileOperation::Create, target.path_) ? target.host_ : std::nullopt,
                    mode);
}

// `host` is nullopt when the path did not resolve or the hook refused.
std::optional<TFile> TFile::CreateAt(std::string_view path, const std::optional<std::string>& host,
                                     unsigned mode) {
    const bool isProgram = IsProgramName(path);
    const mode_t createMode = mode | (isProgram ? S_IXUSR : 0);
    struct stat status {};
    std::optional<TUniqueFd> fd =
        host ? OpenRegularFile(*host, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, createMode, status)
             : std::nullopt;
    if (!fd) {
        return std::nullopt;
    }
    // A program copied over an existing file must be runnable all the same.
    if (isProgram && (status.st_mode & S_IXUSR) == 0) {
        ::fchmod(fd->Get(), (status.st_mode & 07777) | S_IXUSR);
    }
    return TFile(std::move(*fd), path);
}

TFile::TFile(TUniqueFd fd, std::string_view path) : fd_(std::move(fd)), path_(path) {}
TFile::~TFile() = default;
TFile::TFile(TFile&&) noexcept = default;
TFile& TFile::operator=(TFile&&) noexcept = default;

size_t TFile::Read(void* buffer, size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    return TransferFully(
        count, [&](size_t done) { return ::read(fd_.Get(), bytes + done, count - done); });
}

bool TFile::ReadExact(void* buffer, size_t count) {
    return Read(buffer, count) == count;
}

bool TFile::WriteExact(const void* buffer, size_t count) {
    if (!MayProceed(TFileOperation::Write, path_)) {
        return false;
    }
    const auto* bytes = static_cast<const char*>(buffer);
    return TransferFully(count, [&](size_t done) {
               return ::write(fd_.Get(), bytes + done, count - done);
           }) == count;
}

bool TFile::Seek(int64_t offset, TSeekOrigin origin) {
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return ::lseek(fd_.Get(), static_cast<off_t>(offset), kWhence[origin]) >= 0;
}

std::optional<int64_t> TFile::Position() const {
    const off_t position = ::lseek(fd_.Get(), 0, SEEK_CUR);
    return position < 0 ? std::nullopt : std::optional<int64_t>(position);
}

std::optional<int64_t> TFile::Size() const {
    struct stat status {};
    return ::fstat(fd_.Get(), &status) != 0 ? std::nullopt : std::optional<int64_t>(status.st_size);
}

bool TFile::Flush() {
    return MayProceed(TFileOperation::Flush, path_) && ::fdatasync(fd_.Get()) == 0;
}

// The background flush gets a descriptor of its own for the same file: opened
// anew, not duplicated, so that it has its own record of reported errors. Its
// flush starts the write-back itself, off the caller's thread; only when it
// cannot be had is the write-back started here.
void TFile::StartWriteBack() {
    if (!flushAhead_) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.Get());
        TUniqueFd own(::open(self.c_str(), O_RDONLY | O_CLOEXEC));
        if (!own.IsOpen()) {
            ::sync_file_range(fd_.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
            return;
        }
        flushAhead_ =
            std::make_unique<TBackgroundFlush>(std::move(own), TBackgroundFlush::TScope::FileData);
    }
    flushAhead_->Start();
}

uint32_t TFile::Attributes() const {
    struct stat status {};
    return ::fstat(fd_.Get(), &status) == 0 ? AttributeWord(TWordTarget(fd_.Get()), status)
                                            : INVALID_FILE_ATTRIBUTES;
}

bool TFile::SetAttributes(uint32_t attributes) {
    if (!MayProceed(TFileOperation::SetAttributes, path_)) {
        return false;
    }
    struct stat status {};
    return ::fstat(fd_.Get(), &status) == 0 &&
           SetAttributeWord(TWordTarget(fd_.Get()), status, attributes);
}

bool TFile::SetDosTime(uint32_t dosDateTime) {
    if (!MayProceed(TFileOperation::SetTime, path_)) {
        return false;
    }
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(UnixFromDosDateTime(dosDateTime)), 0}};
    return ::futimens(fd_.Get(), times) == 0;
}

void TFile::Close() {
    flushAhead_.reset();
    fd_.Reset();
}

} // namespace platform
