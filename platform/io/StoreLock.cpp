/*
 * Opens a lock file and takes an flock on it without waiting; the open descriptor is the lock, so
 * the object whose fd_ is not -1 owns it.
 */
#include "platform/io/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

StoreLock StoreLock::Take(const std::filesystem::path& store) {
#ifdef __EMSCRIPTEN__
    (void)store;
    return StoreLock(State::Held, -1, {});
#else
    std::filesystem::path path = store;
    // += extends the file name where /= would add a folder: "save.json" gives "save.json.lock".
    path += ".lock";
    // Never through a link, and never waiting on a pipe someone left under that name.
    constexpr int FLAGS = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(path.c_str(), O_RDWR | FLAGS, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | FLAGS);
    if (fd < 0) return StoreLock(State::Unavailable, -1, std::strerror(errno));
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return StoreLock(State::Unavailable, -1, path.string() + " is not a regular file");
    }
    // flock belongs to this one open, so a second Take in the same process gets InUse too.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return StoreLock(State::InUse, -1, {});
        return StoreLock(State::Unavailable, -1, std::strerror(error));
    }
    return StoreLock(State::Held, fd, {});
#endif
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : state_(other.state_), fd_(std::exchange(other.fd_, -1)), reason_(std::move(other.reason_)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        // In `lock = Take(store)` Take runs before this close, so retaking a store already held
        // gives InUse.
        if (fd_ >= 0) close(fd_);
        state_ = other.state_;
        fd_ = std::exchange(other.fd_, -1);
        reason_ = std::move(other.reason_);
    }
    return *this;
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) close(fd_);  // closing drops the lock
}

}  // namespace platform
