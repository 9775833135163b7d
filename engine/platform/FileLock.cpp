#include "engine/platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Engine {

FileLock::FileLock(std::filesystem::path file) : file_(std::move(file)) {
    // Close-on-exec: a program this process starts must not inherit, and keep, the lock.
    fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            status_ = Status::InUse;
            char text[32] = {};
            if (pread(fd_, text, sizeof text - 1, 0) > 0)
                holder_ = std::strtol(text, nullptr, 10);
        } else {
            error_ = std::strerror(why);
        }
        close(fd_);
        fd_ = -1;
        return;
    }
    status_ = Status::Held;
    const std::string pid = std::to_string(getpid()) + "\n";
    // The lock is ours even when this fails; the next process just cannot name us.
    if (ftruncate(fd_, 0) != 0 || pwrite(fd_, pid.data(), pid.size(), 0) < 0)
        error_ = std::string("our process id could not be written: ") + std::strerror(errno);
}

FileLock::~FileLock() {
    if (fd_ >= 0)
        close(fd_);
}

}  // namespace Engine
