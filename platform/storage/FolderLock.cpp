#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace purr::platform {

FolderLock::FolderLock(const std::filesystem::path& folder) : file_(folder / kFileName) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        held_ = true;  // nowhere to keep a lock: the store cannot write here either
        return;
    }
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        held_ = true;
        // Who holds it, for the message the next one gets; a courtesy, never trusted.
        const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
        if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, pid.data(), pid.size(), 0);
        return;
    }
    if (errno != EWOULDBLOCK) {
        held_ = true;  // a file system without locks: no worse than before
        return;
    }
    char buf[32] = {};
    const ssize_t n = ::pread(fd_, buf, sizeof buf - 1, 0);
    if (n > 0) otherPid_ = std::strtol(buf, nullptr, 10);
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go; the file stays for the next start
}

}  // namespace purr::platform
