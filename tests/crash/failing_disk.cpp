/*
 * Puts a thin layer between SQLite and its default VFS in order to make a chosen write or sync
 * fail. install() registers the layer, and from then on each file opened through it carries a
 * small header that points to the real file. Calls on the file are forwarded through that pointer,
 * but writes and syncs first ask outcome() whether to go ahead. The armed fault and the counters
 * sit in one state shared by all files, so connections must be opened after install(), and arm()
 * restarts the count for all of them at once.
 */
#include "failing_disk.h"

#include <csignal>
#include <optional>

namespace failing_disk {

namespace {

struct State {
    // Null until install() has run, which is also how install() knows that it has.
    sqlite3_vfs* real = nullptr;
    std::optional<Fault> fault;
    int writes = 0;
    int syncs = 0;
    bool fired = false;
};

State& state()
{
    static State s;
    return s;
}

// The real file lives right after this header, in the memory SQLite gives the VFS.
struct ShimFile {
    // Must stay the first member: SQLite passes a pointer to it, and realOf() casts that back to
    // the whole header.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file)->real;
}

// The result code for the operation just counted: the armed one fails once.
int outcome(Operation operation)
{
    State& s = state();
    int& count = operation == Operation::Write ? s.writes : s.syncs;
    // Counted whether or not a fault is armed, and for the kind that is not to fail as well.
    ++count;
    // Equality makes the fault strike once although it stays armed: with nth 3 the third write
    // fails and the fourth goes through.
    if (s.fault && s.fault->operation == operation && s.fault->nth == count) {
        // SIGKILL cannot be caught, so no rollback or cleanup runs, and the operation never
        // reaches the real file.
        if (s.fault->resultCode == kKillTheProcess)
            std::raise(SIGKILL);
        s.fired = true;
        return s.fault->resultCode;
    }
    return SQLITE_OK;
}

int shimClose(sqlite3_file* f)
{
    // Only the real file is closed; the memory of both belongs to SQLite.
    return realOf(f)->pMethods->xClose(realOf(f));
}

int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}

int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // A failed write returns before the real one, so not even part of the buffer gets to the file.
    if (const int rc = outcome(Operation::Write); rc != SQLITE_OK)
        return rc;
    return realOf(f)->pMethods->xWrite(realOf(f), buffer, amount, offset);
}

int shimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    // Truncating is not counted as a write, so a fault cannot hit it.
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}

int shimSync(sqlite3_file* f, int flags)
{
    // The data written earlier has already gone to the real file; only the sync is left out.
    if (const int rc = outcome(Operation::Sync); rc != SQLITE_OK)
        return rc;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}

int shimFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}

int shimLock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xLock(realOf(f), level);
}

int shimUnlock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}

int shimCheckReservedLock(sqlite3_file* f, int* reserved)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), reserved);
}

int shimFileControl(sqlite3_file* f, int op, void* arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}

int shimSectorSize(sqlite3_file* f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}

int shimDeviceCharacteristics(sqlite3_file* f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

// Shared memory and mapped pages are passed on uncounted.
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** mapped)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, mapped);
}

int shimShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}

void shimShmBarrier(sqlite3_file* f)
{
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}

int shimShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}

int shimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** mapped)
{
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, mapped);
}

int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* mapped)
{
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, mapped);
}

// Version 3 tells SQLite that the shared memory and fetch methods exist. They are forwarded
// without a check, so the real file's table must have them too.
const sqlite3_io_methods kShimMethods = {
    3,
    shimClose, shimRead, shimWrite, shimTruncate, shimSync, shimFileSize,
    shimLock, shimUnlock, shimCheckReservedLock, shimFileControl,
    shimSectorSize, shimDeviceCharacteristics,
    shimShmMap, shimShmLock, shimShmBarrier, shimShmUnmap,
    shimFetch, shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // One header further on is the first byte after this one, where szOsFile has reserved room for
    // the real file.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->base.pMethods = nullptr;
    const int rc = state().real->xOpen(state().real, name, shim->real, flags, outFlags);
    // SQLite calls xClose when pMethods is set, even if the open failed. The shim therefore sets
    // it exactly when the real file did, so that the real file gets closed whenever it needs to
    // be.
    if (shim->real->pMethods)
        shim->base.pMethods = &kShimMethods;
    return rc;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // The real VFS is passed in place of the shim, since its functions expect their own object.
    return state().real->xDelete(state().real, name, syncDir);
}

int shimAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return state().real->xAccess(state().real, name, flags, result);
}

int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return state().real->xFullPathname(state().real, name, size, out);
}

void* shimDlOpen(sqlite3_vfs*, const char* name)
{
    return state().real->xDlOpen(state().real, name);
}

void shimDlError(sqlite3_vfs*, int size, char* message)
{
    state().real->xDlError(state().real, size, message);
}

void (*shimDlSym(sqlite3_vfs*, void* library, const char* symbol))(void)
{
    return state().real->xDlSym(state().real, library, symbol);
}

void shimDlClose(sqlite3_vfs*, void* library)
{
    state().real->xDlClose(state().real, library);
}

int shimRandomness(sqlite3_vfs*, int size, char* out)
{
    return state().real->xRandomness(state().real, size, out);
}

int shimSleep(sqlite3_vfs*, int microseconds)
{
    return state().real->xSleep(state().real, microseconds);
}

int shimCurrentTime(sqlite3_vfs*, double* now)
{
    return state().real->xCurrentTime(state().real, now);
}

int shimGetLastError(sqlite3_vfs*, int size, char* message)
{
    return state().real->xGetLastError(state().real, size, message);
}

int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return state().real->xCurrentTimeInt64(state().real, now);
}

} // namespace

void install()
{
    // Static because SQLite keeps the pointer after registration; it also leaves the fields not
    // set below at zero.
    static sqlite3_vfs shim;
    State& s = state();
    // A second pass would find the shim itself as the default and make it forward to itself
    // without end.
    if (s.real)
        return;
    s.real = sqlite3_vfs_find(nullptr);
    // Version 2 is the first with xCurrentTimeInt64, and it spares the system call hooks of
    // version 3.
    shim.iVersion = 2;
    // SQLite allocates this many bytes for each open file: the header plus whatever the real VFS
    // asks for.
    shim.szOsFile = int(sizeof(ShimFile)) + s.real->szOsFile;
    shim.mxPathname = s.real->mxPathname;
    shim.zName = "failing_disk";
    shim.xOpen = shimOpen;
    shim.xDelete = shimDelete;
    shim.xAccess = shimAccess;
    shim.xFullPathname = shimFullPathname;
    shim.xDlOpen = shimDlOpen;
    shim.xDlError = shimDlError;
    shim.xDlSym = shimDlSym;
    shim.xDlClose = shimDlClose;
    shim.xRandomness = shimRandomness;
    shim.xSleep = shimSleep;
    shim.xCurrentTime = shimCurrentTime;
    shim.xGetLastError = shimGetLastError;
    shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
    // The 1 makes it the default, so connections that name no VFS use it.
    sqlite3_vfs_register(&shim, 1);
}

void arm(const Fault& fault)
{
    State& s = state();
    s.fault = fault;
    s.writes = 0;
    s.syncs = 0;
    s.fired = false;
}

void disarm()
{
    // The counters and the fired flag stay, so they can still be read after disarming.
    state().fault.reset();
}

bool fired()
{
    return state().fired;
}

int writes()
{
    return state().writes;
}

int syncs()
{
    return state().syncs;
}

} // namespace failing_disk
