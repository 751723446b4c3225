/*
 * Wraps SQLite's default file layer so that chosen calls on chosen files fail with a set code.
 * SQLite enters through g_vfs; Open builds a FaultFile around a real file and marks whether the
 * rule covers it, and the faultable methods in kMethods ask Fault before they hand the call on.
 * The rule, the armed flag and the count are shared by the whole process. Install has to come
 * before a connection opens, since a connection keeps the layer it was opened with.
 */
#include "tests/support/FaultVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace purr::test {

namespace {

// Found by the first Install and kept after Uninstall, as files still open through this layer go
// on forwarding to it.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};
bool g_installed = false;
FaultRule g_rule;
bool g_armed = false;
std::atomic<int> g_injected{0};

// SQLite allocates szOsFile bytes and passes them around as sqlite3_file*, so base has to stay the
// first member for the casts to hold.
struct FaultFile {
    sqlite3_file base;
    bool target;       // whether the rule applies to this file
    sqlite3_file* real;  // the real layer's file, right behind this struct
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

// Returns the code to fail with, or 0 to let the call through. A field left at 0 uses up none of
// the limit. One count serves every kind of fault: with limit 2, the calls that find 0 and 1 fail,
// and the next finds 2 and passes.
int Fault(sqlite3_file* f, int FaultRule::*which) {
    if (!g_armed || !reinterpret_cast<FaultFile*>(f)->target) return 0;
    const int rc = g_rule.*which;
    if (!rc) return 0;
    if (g_rule.limit > 0 && g_injected.load() >= g_rule.limit) return 0;
    ++g_injected;
    return rc;
}

int Close(sqlite3_file* f) {
    const int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    if (int rc = Fault(f, &FaultRule::readError)) return rc;
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (int rc = Fault(f, &FaultRule::writeError)) return rc;
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
// Shares writeError with Write and Sync, and so the same limit: with limit 1, a failed Write lets
// the following Sync through.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int rc = Fault(f, &FaultRule::writeError)) return rc;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (int rc = Fault(f, &FaultRule::writeError)) return rc;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) {
    if (int rc = Fault(f, &FaultRule::lockError)) return rc;
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** pp) {
    if (int rc = Fault(f, &FaultRule::lockError)) return rc;
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, pp);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    if (int rc = Fault(f, &FaultRule::lockError)) return rc;
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// No memory mapping: every page is read through Read, where a fault can meet it.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** pp) {
    *pp = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

const sqlite3_io_methods kMethods = {3,        Close,    Read,        Write,    Truncate,
                                     Sync,     FileSize, Lock,        Unlock,   CheckReservedLock,
                                     FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                                     ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    // SQLite calls xClose on any file whose pMethods is set, even after a failed xOpen; null until
    // the end keeps Close away from a half-open file.
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->real->pMethods = nullptr;
    const bool writing = (flags & SQLITE_OPEN_READWRITE) != 0;
    // Settled once, from the rule in place now, armed or not: a later Arm with another path leaves
    // files already open as they were marked. SQLite passes a null name for temporary files, so
    // those are never targets.
    f->target = name && std::strstr(name, g_rule.pathContains.c_str()) &&
                (!g_rule.onlyWhenWriting || writing);
    if (g_armed && f->target && g_rule.openError) {
        ++g_injected;
        return g_rule.openError;
    }
    int realFlags = flags;
    if (g_armed && f->target && g_rule.openReadOnly && writing) {
        // SQLite allows CREATE only together with READWRITE, so both flags go.
        realFlags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        ++g_injected;
    }
    const int rc = g_real->xOpen(g_real, name, f->real, realFlags, outFlags);
    if (rc != SQLITE_OK) {
        // The real layer may have set its methods before it failed, and SQLite will not close this
        // file, so it is closed here.
        if (f->real->pMethods) f->real->pMethods->xClose(f->real);
        f->real->pMethods = nullptr;
        return rc;
    }
    f->base.pMethods = &kMethods;
    return SQLITE_OK;
}

// The forwarders pass g_real, not their own first argument, because the real layer expects its own
// sqlite3_vfs.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int n, char* msg) { g_real->xDlError(g_real, n, msg); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_real->xDlSym(g_real, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_real->xCurrentTimeInt64(g_real, t); }

}  // namespace

void FaultVfs::Install() {
    if (g_installed) return;
    sqlite3_initialize();
    if (!g_real) {
        g_real = sqlite3_vfs_find(nullptr);
        g_vfs.iVersion = 2;
        // Room for both structs in one allocation: with a 24-byte FaultFile, the real file starts
        // at byte 24.
        g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "purr-fault";
        g_vfs.xOpen = Open;
        g_vfs.xDelete = Delete;
        g_vfs.xAccess = Access;
        g_vfs.xFullPathname = FullPathname;
        g_vfs.xDlOpen = DlOpen;
        g_vfs.xDlError = DlError;
        g_vfs.xDlSym = DlSym;
        g_vfs.xDlClose = DlClose;
        g_vfs.xRandomness = Randomness;
        g_vfs.xSleep = Sleep;
        g_vfs.xCurrentTime = CurrentTime;
        g_vfs.xGetLastError = GetLastError;
        g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    }
    sqlite3_vfs_register(&g_vfs, 1);
    g_installed = true;
}

void FaultVfs::Uninstall() {
    if (!g_installed) return;
    sqlite3_vfs_unregister(&g_vfs);
    // After the default is unregistered SQLite may pick any other layer; registering g_real again
    // settles the choice.
    sqlite3_vfs_register(g_real, 1);
    g_installed = false;
}

void FaultVfs::Arm(const FaultRule& rule) {
    g_rule = rule;
    g_armed = true;
    g_injected = 0;
}

// Leaves the rule and the count alone: Injected can still be read, and Open still marks new files
// by the old path.
void FaultVfs::Disarm() { g_armed = false; }

int FaultVfs::Injected() { return g_injected; }

}  // namespace purr::test
