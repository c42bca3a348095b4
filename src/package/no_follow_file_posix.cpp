/*
 * Opens extraction output on POSIX without following links: OpenNoFollow checks the name with
 * lstat, unlinks an existing file for a replace, opens with O_NOFOLLOW and checks the opened
 * descriptor with fstat. PosixWriteTarget then owns the descriptor, writes through it, sets the
 * modification time through it and closes it once.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "package/no_follow_file.h"
#include "package/record_names.h"

namespace {

class PosixWriteTarget : public WriteTarget {
public:
    explicit PosixWriteTarget(int fd) : fd_(fd) {}
    ~PosixWriteTarget() override { Close(); }

    bool Write(const void* data, size_t size) override {
        const char* at = static_cast<const char*>(data);
        // Loops until every byte is out, retrying on EINTR; once failed_ is set, later writes do
        // nothing and Close reports the loss.
        while (!failed_ && size > 0) {
            ssize_t wrote = ::write(fd_, at, size);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) {
                failed_ = true;
                break;
            }
            at += wrote;
            size -= static_cast<size_t>(wrote);
        }
        return !failed_;
    }

    void SetPackedTime(uint32_t packed) override {
        // A packed value of 0, or a conversion below 0, leaves the time as it is.
        int64_t seconds = packed ? PackedFileTimeToUnix(packed) : -1;
        if (seconds >= 0) SetModified({static_cast<time_t>(seconds), 0});
    }

    void CopyTimeFrom(const std::string& source) override {
        struct stat from;
        if (::stat(source.c_str(), &from) == 0) SetModified(from.st_mtim);
    }

    bool Close() override {
        // A second Close, as the destructor makes after an explicit one, returns the earlier
        // verdict without closing again.
        if (fd_ < 0) return !failed_;
        if (::close(fd_) != 0) failed_ = true;
        fd_ = -1;
        return !failed_;
    }

private:
    void SetModified(const timespec& modified) {
        // UTIME_OMIT keeps the access time; only the modification time changes.
        timespec times[2] = {{0, UTIME_OMIT}, modified};
        ::futimens(fd_, times);
    }

    int fd_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<WriteTarget> OpenNoFollow(const std::string& path, WriteMode mode, std::string& refusal) {
    refusal.clear();
    struct stat found;
    if (::lstat(path.c_str(), &found) == 0) {
        if (S_ISLNK(found.st_mode)) {
            refusal = kRefusedLink;
            return nullptr;
        }
        if (!S_ISREG(found.st_mode)) {
            refusal = kRefusedNotAFile;
            return nullptr;
        }
        // A new file rather than a truncated one: a hard link to a file elsewhere is cut.
        if (mode == WriteMode::kReplace && ::unlink(path.c_str()) != 0) return nullptr;
    }
    // Not blocking, so that a pipe planted meanwhile cannot stall the open; refused below.
    // Only a file that this run made is appended to, so a missing one is not made again.
    int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    // With O_EXCL the open fails when anything, a link included, was made at the name after the
    // unlink.
    flags |= mode == WriteMode::kReplace ? O_CREAT | O_EXCL : O_APPEND;
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        // ELOOP is what O_NOFOLLOW gives when the final name is a link.
        if (errno == ELOOP) refusal = kRefusedLink;
        return nullptr;
    }
    // Made before the check so that returning on a refusal closes the descriptor through the
    // destructor.
    auto target = std::make_unique<PosixWriteTarget>(fd);
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        refusal = kRefusedNotAFile;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return target;
}
