/*
 * Slips a thin layer between SQLite and its default VFS so that tests can make storage fail at a
 * chosen moment. The constructor registers a copy of the real VFS with its own Open and Delete,
 * and Open hands SQLite a wrapper whose methods forward to the real file. Write, Truncate, Sync
 * and Delete pass through Point first, which counts them and may kill the process or set the full
 * flag that Write tests. The state is global, so two FaultyDisk objects must not live at once.
 */
#include "faulty_disk.h"

#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<bool> g_full{false};
std::atomic<int> g_failedWrites{0};
std::atomic<int> g_points{0};
std::atomic<int> g_stopAt{0};
std::atomic<FaultyDisk::Stop> g_stop{FaultyDisk::Stop::Kill};
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

// SQLite passes its callbacks a sqlite3_file*, which Real casts back to File*, so base must stay
// the first member. real points into the same allocation, just past this struct, and is not freed
// on its own.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

// Called before every write point.
void Point() {
    // Points are numbered from 1 and compared for equality, so a stop fires once. After Fill,
    // g_full stays set until SetFull or the destructor clears it.
    int point = ++g_points;
    if (g_stopAt == 0 || point != g_stopAt) return;
    if (g_stop == FaultyDisk::Stop::Kill) raise(SIGKILL);
    // A truncate, sync or delete that reaches the point still goes through; it is the writes from
    // here on that fail.
    g_full = true;
}

int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    Point();
    if (g_full) {
        ++g_failedWrites;
        return SQLITE_FULL;
    }
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Point();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Point();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// No memory-mapped reads: every page then comes through Read, like the real file's.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* wrapper = reinterpret_cast<File*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    int rc = g_real->xOpen(g_real, name, wrapper->real, flags, outFlags);
    // SQLite calls xClose even after a failed open if pMethods is set, so the wrapper follows what
    // the real open left there.
    wrapper->base.pMethods = wrapper->real->pMethods ? &kMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    Point();
    return g_real->xDelete(g_real, name, syncDir);
}

}  // namespace

FaultyDisk::FaultyDisk() {
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "full-disk";
    // SQLite allocates this many bytes for an open file: the wrapper first, then the real VFS's
    // own file object.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_full = false;
    g_failedWrites = 0;
    g_points = 0;
    g_stopAt = 0;
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&g_vfs);
    // Unregistering the default VFS leaves SQLite free to pick another one, so the real one is
    // made the default by name.
    sqlite3_vfs_register(g_real, 1);
    g_full = false;
    g_stopAt = 0;
}

void FaultyDisk::SetFull(bool full) {
    g_full = full;
}

int FaultyDisk::FailedWrites() const {
    return g_failedWrites;
}

// Leaves g_full alone: after a Fill stop the caller also needs SetFull(false) to get a working
// disk back.
void FaultyDisk::StopAt(int point, Stop how) {
    g_stop = how;
    g_points = 0;
    g_stopAt = point;
}

int FaultyDisk::Points() const {
    return g_points;
}
