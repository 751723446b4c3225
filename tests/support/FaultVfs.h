// tests/support — a SQLite file layer that fails on demand, for the store's handling of a world
// that goes wrong: a file that cannot be opened, a read or a write the disk refuses, a lock held
// elsewhere, a read-only mount. It wraps the default layer and, while installed, stands in for it
// for every database this process opens; unarmed it only passes calls through.
#pragma once

#include <string>

namespace purr::test {

struct FaultRule {
    // Faults apply to the files whose path contains this ("purrloft.db" also hits its -wal, -shm).
    std::string pathContains = "purrloft.db";
    // Only to files opened for writing, so that the store's read-only copy of the file still works;
    // false: to every open of the file (nothing can read it).
    bool onlyWhenWriting = true;
    int openError = 0;   // xOpen fails with this code (SQLITE_CANTOPEN, SQLITE_PERM, ...)
    bool openReadOnly = false;  // an open for writing gets a read-only file, as on a read-only mount
    int readError = 0;   // every read fails with this code (SQLITE_IOERR_READ)
    int writeError = 0;  // every write, truncation and sync fails with this code (SQLITE_FULL, SQLITE_IOERR_WRITE)
    int lockError = 0;   // taking a lock fails with this (SQLITE_BUSY): someone else holds the file
    int limit = 0;       // above 0: only so many calls fail, then the disk is well again
};

class FaultVfs {
public:
    // Makes the fault layer the default for new connections (idempotent).
    static void Install();
    // Puts the real default back.
    static void Uninstall();
    static void Arm(const FaultRule& rule);
    static void Disarm();
    // How many calls failed because of the rule since the last Arm.
    static int Injected();
};

// Installs for one scope and disarms and uninstalls at its end.
class ScopedFaultVfs {
public:
    ScopedFaultVfs() { FaultVfs::Install(); }
    ~ScopedFaultVfs() {
        FaultVfs::Disarm();
        FaultVfs::Uninstall();
    }
    ScopedFaultVfs(const ScopedFaultVfs&) = delete;
    ScopedFaultVfs& operator=(const ScopedFaultVfs&) = delete;
};

}  // namespace purr::test
