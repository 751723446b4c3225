// platform/storage — one game per data folder. Two games on the same save would each keep their
// own coins and pets in memory and write over each other's progress, so the game holds a lock file
// in the data folder for as long as it runs. The lock is the kernel's (flock), so it goes with the
// process: on a normal exit, and also when the game is killed or crashes.
#pragma once

#include <filesystem>
#include <string>

namespace purr::platform {

class FolderLock {
public:
    static constexpr const char* kFileName = "purrloft.lock";

    // Takes the lock of `folder` (made when missing); Held() says whether it was to be had.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // True when this process holds the folder; false when another one does. A folder where no lock
    // file can be made at all (read-only) counts as held: the store then runs on a copy anyway.
    bool Held() const { return held_; }
    // When not held: the process id the other game wrote into the lock file, 0 when unknown.
    long OtherPid() const { return otherPid_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    bool held_ = false;
    long otherPid_ = 0;
};

}  // namespace purr::platform
